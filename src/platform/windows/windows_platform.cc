// Windows behind the platform seam, set up from the environment: drives
// from DOORHOP_DRIVE_<LETTER> or Windows's own (windows/windows_dos.h), the
// console's control events (windows/console_control.h), the C++ runtime's
// memory with the new handler set (shared/allocator_memory.h), and the
// console's window and keyboard (windows/windows_display.h,
// windows/windows_keyboard.h), which are unseen and ended when there is no
// console.
#include <memory>

#include "platform/platform.h"
#include "platform/shared/allocator_memory.h"
#include "platform/windows/console_control.h"
#include "platform/windows/windows_display.h"
#include "platform/windows/windows_dos.h"
#include "platform/windows/windows_keyboard.h"

namespace doorhop::platform {
namespace {

using shared::AllocatorMemory;
using windows::EndOnConsoleEvents;
using windows::NewWindowsDos;
using windows::WindowsDisplay;
using windows::WindowsKeyboard;
using windows::WindowsSettingsFromEnvironment;

struct WindowsMachine;
WindowsMachine* machine = nullptr;

// Every end sets the console's input mode back: the program's own, and
// one that a console event brings, on that event's thread.
void SetConsoleBack();

struct WindowsMachine {
  WindowsMachine()
      : memory(nullptr), dos(NewWindowsDos(WindowsSettingsFromEnvironment(), SetConsoleBack)) {
    machine = this;
    EndOnConsoleEvents(SetConsoleBack);
  }

  // First: memory that runs out while the rest is made ends the program
  // with status 1 rather than aborting it.
  AllocatorMemory memory;
  std::unique_ptr<Dos> dos;
  WindowsDisplay display;
  WindowsKeyboard keyboard;
};

void SetConsoleBack() {
  if (machine != nullptr) machine->keyboard.SetModeBack();
}

}  // namespace

Platform ThisMachine() {
  // Made once, and lives until the process ends.
  static WindowsMachine* made = new WindowsMachine();
  return Platform{*made->dos, made->display, made->keyboard, made->memory, LineEnds::kCrOrLf};
}

}  // namespace doorhop::platform
