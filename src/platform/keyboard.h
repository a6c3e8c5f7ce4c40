// The keyboard as the BIOS keyboard service presents it: keys as 16-bit
// words, the scan code in the high byte and the character in the low byte.
// The contracts below are checked on DOS by keys typed into the BIOS's
// buffer before a run (tests/dos_screen_test.cc), on the host by its
// keyboard's tests on a pseudo-terminal (host_terminal_test.cc) and the
// runs on one (tests/pty_test.cc), and by the simulated keyboard's own.
#ifndef DOORHOP_PLATFORM_KEYBOARD_H_
#define DOORHOP_PLATFORM_KEYBOARD_H_

#include <cstdint>

namespace doorhop::platform {

/// A key as the keyboard service reports it: scan code << 8 | character.
/// Ctrl-Break is 0x0000; a key without a character has character 0 (or E0h
/// for the extra keys of an enhanced keyboard).
using KeyWord = std::uint16_t;

class Keyboard {
 public:
  Keyboard() = default;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  virtual ~Keyboard() = default;

  /// True when the keyboard reports the enhanced (extended) key words.
  virtual bool IsEnhanced() = 0;

  /// True when a key waits to be read. May wait a short moment before it
  /// answers false, so that a polling loop does not spin the processor;
  /// once the input has ended, answers false at once.
  virtual bool KeyWaiting() = 0;

  /// Takes the waiting key. REQUIRES: KeyWaiting() has just answered true.
  virtual KeyWord ReadKey() = 0;

  /// True once no key waits and none will ever come: the keyboard's input
  /// has ended (on the host, the terminal the keys come from has hung up,
  /// or there is no terminal to take keys from). Keys that came before the
  /// end are read first. The PC's own keyboard never ends.
  virtual bool InputEnded() = 0;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_KEYBOARD_H_
