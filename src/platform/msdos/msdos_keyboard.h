// The keyboard under DOS: the BIOS keyboard services (INT 16h), with the
// enhanced functions 10h and 11h when the BIOS reports an enhanced
// keyboard, else 00h and 01h. Keys typed before the program asks for them
// wait in the BIOS's buffer and are read as they come.
#ifndef DOORHOP_PLATFORM_MSDOS_MSDOS_KEYBOARD_H_
#define DOORHOP_PLATFORM_MSDOS_MSDOS_KEYBOARD_H_

#include "platform/keyboard.h"

namespace doorhop::platform::msdos {

class MsDosKeyboard final : public Keyboard {
 public:
  /// Reads from the BIOS data area whether the keyboard is an enhanced one.
  MsDosKeyboard();

  bool IsEnhanced() override { return enhanced; }
  /// With no key waiting, gives the rest of the time slice away under a
  /// multitasker (INT 2Fh 1680h) before it answers.
  bool KeyWaiting() override;
  KeyWord ReadKey() override;
  /// The PC's own keyboard never ends.
  bool InputEnded() override { return false; }

 private:
  bool enhanced;
};

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_MSDOS_KEYBOARD_H_
