// DOS's services behind the platform seam, for the DOS build: the display
// and keyboard as the BIOS reports them when the program starts.
#include "platform/msdos/msdos_display.h"
#include "platform/msdos/msdos_dos.h"
#include "platform/msdos/msdos_keyboard.h"
#include "platform/msdos/msdos_memory.h"
#include "platform/platform.h"

namespace doorhop::platform {

Platform ThisMachine() {
  static msdos::MsDosMemory memory;
  static msdos::MsDos dos;
  static msdos::MsDosDisplay display;
  static msdos::MsDosKeyboard keyboard;
  return Platform{dos, display, keyboard, memory, LineEnds::kCr};
}

}  // namespace doorhop::platform
