// Windows behind the platform seam, set up from the environment: drives
// from DOORHOP_DRIVE_<LETTER> or Windows's own (windows/windows_dos.h), the
// console's control events (windows/console_control.h), the C++ runtime's
// memory with the new handler set (shared/allocator_memory.h), and a
// display and keyboard that nobody sees or types on (windows/no_console.h).
#include <memory>

#include "platform/platform.h"
#include "platform/shared/allocator_memory.h"
#include "platform/windows/console_control.h"
#include "platform/windows/no_console.h"
#include "platform/windows/windows_dos.h"

namespace doorhop::platform {
namespace {

using shared::AllocatorMemory;
using windows::EndedKeyboard;
using windows::EndOnConsoleEvents;
using windows::NewWindowsDos;
using windows::UnseenDisplay;
using windows::WindowsSettingsFromEnvironment;

struct WindowsMachine {
  WindowsMachine() : memory(nullptr), dos(NewWindowsDos(WindowsSettingsFromEnvironment())) {
    EndOnConsoleEvents(nullptr);
  }

  // First: memory that runs out while the rest is made ends the program
  // with status 1 rather than aborting it.
  AllocatorMemory memory;
  std::unique_ptr<Dos> dos;
  UnseenDisplay display;
  EndedKeyboard keyboard;
};

}  // namespace

Platform ThisMachine() {
  // Made once, and lives until the process ends.
  static WindowsMachine* machine = new WindowsMachine();
  return Platform{*machine->dos, machine->display, machine->keyboard, machine->memory,
                  LineEnds::kCrOrLf};
}

}  // namespace doorhop::platform
