#include "platform/host/host_platform.h"

#include <signal.h>
#include <unistd.h>

#include <memory>

#include "platform/host/host_display.h"
#include "platform/host/ending_signals.h"
#include "platform/host/host_dos.h"
#include "platform/host/host_keyboard.h"
#include "platform/host/host_terminal.h"
#include "platform/host/job_control.h"

namespace doorhop::platform::host {
namespace {

struct HostMachine {
  HostMachine()
      : terminal(0, 1),
        dos(NewHostDos(HostSettingsFromEnvironment(), [this] { terminal.Restore(); })),
        display(terminal),
        keyboard(terminal, [this] {
          terminal.Restore();
          _exit(1);
        }) {
    // A write past a file-size limit, or to a closed pipe, comes back as a
    // short or failed write instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    EndOnSignals(RestoreTerminalFromSignal);
    FollowJobControl(SuspendTerminalFromSignal, ResumeTerminalFromSignal);
  }

  HostTerminal terminal;
  std::unique_ptr<Dos> dos;
  HostDisplay display;
  HostKeyboard keyboard;
};

}  // namespace

Platform HostPlatform() {
  static HostMachine* machine = new HostMachine();  // lives until the process ends
  return Platform{*machine->dos, machine->display, machine->keyboard};
}

}  // namespace doorhop::platform::host
