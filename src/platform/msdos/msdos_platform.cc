#include "platform/msdos/msdos_platform.h"

#include "platform/msdos/msdos_display.h"
#include "platform/msdos/msdos_dos.h"
#include "platform/msdos/msdos_keyboard.h"

namespace doorhop::platform::msdos {

Platform MsDosPlatform() {
  static MsDos dos;
  static MsDosDisplay display;
  static MsDosKeyboard keyboard;
  return Platform{dos, display, keyboard};
}

}  // namespace doorhop::platform::msdos
