#include "platform/host/host_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/host/character_set.h"
#include "platform/host/host_display.h"
#include "platform/host/ending_signals.h"
#include "platform/host/host_dos.h"
#include "platform/host/host_keyboard.h"
#include "platform/host/host_memory.h"
#include "platform/host/host_terminal.h"
#include "platform/host/job_control.h"

namespace doorhop::platform::host {
namespace {

struct HostMachine {
  HostMachine()
      : memory(RestoreTerminalFromSignal),
        terminal(0, 1, CharacterSetOfEnvironment()),
        dos(NewHostDos(HostSettingsFromEnvironment(), [this] { terminal.Restore(); })),
        display(terminal),
        keyboard(terminal) {
    // A write past a file-size limit, or to a closed pipe, comes back as a
    // short or failed write instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    EndOnSignals(RestoreTerminalFromSignal);
    FollowJobControl(SuspendTerminalFromSignal, ResumeTerminalFromSignal);
  }

  // First: memory that runs out while the rest is made ends the program
  // with status 1 rather than aborting it.
  HostMemory memory;
  HostTerminal terminal;
  std::unique_ptr<Dos> dos;
  HostDisplay display;
  HostKeyboard keyboard;
};

// A standard descriptor that whatever started the program left closed
// would be the next file the program opens, and what is printed would go
// into it: each gets /dev/null before anything else is opened, or, where
// that cannot be opened, a handle on / that can be neither read nor
// written. Without either, the program cannot run safely and ends.
void FillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: those below it are open by now.
    if (::open("/dev/null", O_RDWR) < 0 && ::open("/", O_PATH) < 0) _exit(1);
  }
}

}  // namespace

Platform HostPlatform() {
  // Made once, and lives until the process ends.
  static HostMachine* machine = [] {
    FillClosedStandardDescriptors();
    return new HostMachine();
  }();
  return Platform{*machine->dos, machine->display, machine->keyboard, machine->memory,
                  LineEnds::kCrOrLf};
}

}  // namespace doorhop::platform::host
