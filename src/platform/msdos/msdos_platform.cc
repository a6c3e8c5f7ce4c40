#include "platform/msdos/msdos_platform.h"

#include "platform/msdos/msdos_display.h"
#include "platform/msdos/msdos_dos.h"
#include "platform/msdos/msdos_keyboard.h"
#include "platform/msdos/msdos_memory.h"

namespace doorhop::platform::msdos {

Platform MsDosPlatform() {
  static MsDosMemory memory;
  static MsDos dos;
  static MsDosDisplay display;
  static MsDosKeyboard keyboard;
  return Platform{dos, display, keyboard, memory, LineEnds::kCr};
}

}  // namespace doorhop::platform::msdos
