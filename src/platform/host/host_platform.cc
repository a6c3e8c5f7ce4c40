// The Linux host behind the platform seam, set up from the environment:
// drives from DOORHOP_DRIVE_<LETTER> (host/files/host_dos.h), the display
// and keyboard of the terminal when there is one, the C++ runtime's memory
// with the new handler set (shared/allocator_memory.h).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/host/ending_signals.h"
#include "platform/host/files/host_dos.h"
#include "platform/host/job_control.h"
#include "platform/host/terminal/character_set.h"
#include "platform/host/terminal/host_display.h"
#include "platform/host/terminal/host_keyboard.h"
#include "platform/host/terminal/host_terminal.h"
#include "platform/platform.h"
#include "platform/shared/allocator_memory.h"

namespace doorhop::platform {
namespace {

using host::EndOnSignals;
using host::FollowJobControl;
using host::SetTerminalBackOnFaults;
using host::files::HostSettingsFromEnvironment;
using host::files::NewHostDos;
using host::terminal::CharacterSetOfEnvironment;
using host::terminal::HostDisplay;
using host::terminal::HostKeyboard;
using host::terminal::HostTerminal;
using host::terminal::RestoreTerminalFromSignal;
using host::terminal::ResumeTerminalFromSignal;
using host::terminal::SuspendTerminalFromSignal;
using shared::AllocatorMemory;

// A terminal's mode is set back on a stop and on a fault only once there
// is a terminal; without one, both take their usual course.
void FollowTerminalSignals() {
  SetTerminalBackOnFaults();
  FollowJobControl(SuspendTerminalFromSignal, ResumeTerminalFromSignal);
}

struct HostMachine {
  HostMachine()
      : memory(RestoreTerminalFromSignal),
        terminal(0, 1, CharacterSetOfEnvironment(), FollowTerminalSignals),
        dos(NewHostDos(HostSettingsFromEnvironment(), [this] { terminal.Restore(); })),
        display(terminal),
        keyboard(terminal) {
    // A write past a file-size limit, or to a closed pipe, comes back as a
    // short or failed write instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    EndOnSignals(RestoreTerminalFromSignal);
  }

  // First: memory that runs out while the rest is made ends the program
  // with status 1 rather than aborting it.
  AllocatorMemory memory;
  HostTerminal terminal;
  std::unique_ptr<Dos> dos;
  HostDisplay display;
  HostKeyboard keyboard;
};

// A standard descriptor left closed by whatever started the program would
// be the next file it opens, and what is printed would go into that file.
// So each gets /dev/null before anything else is opened, or, failing that,
// an O_PATH handle on /, which can be neither read nor written; without
// either, the program ends at once.
void FillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: those below it are open by now.
    if (::open("/dev/null", O_RDWR) < 0 && ::open("/", O_PATH) < 0) _exit(1);
  }
}

}  // namespace

Platform ThisMachine() {
  // Made once, and lives until the process ends.
  static HostMachine* machine = [] {
    FillClosedStandardDescriptors();
    return new HostMachine();
  }();
  return Platform{*machine->dos, machine->display, machine->keyboard, machine->memory,
                  LineEnds::kCrOrLf};
}

}  // namespace doorhop::platform
