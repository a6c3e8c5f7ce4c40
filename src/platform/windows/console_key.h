// Turns a key event of the Windows console's input into the key word that
// the PC's enhanced keyboard service would report for the same key, so
// that the wait for a key gives the same byte as on DOS. The event's scan
// code names the key, as on the PC: the console reports the scan code of
// the key's make code, and marks the keys of the enhanced keyboard's own
// blocks (the cursor and editing keys, the keypad's Enter and slash, the
// right Ctrl and Alt) as enhanced. Its character is the keyboard layout's,
// which the PC takes too. Plain C++, so that its tests run on every build.
#ifndef DOORHOP_PLATFORM_WINDOWS_CONSOLE_KEY_H_
#define DOORHOP_PLATFORM_WINDOWS_CONSOLE_KEY_H_

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace doorhop::platform::windows {

/// The fields of a console key event (KEY_EVENT_RECORD) that say which key
/// it is. Its virtual-key code is left out: the scan code says more (it
/// tells the keypad from the cursor block, as the PC does), and an event
/// without a scan code has no virtual-key code either.
struct ConsoleKeyEvent {
  bool keyDown = true;
  std::uint16_t scanCode = 0;
  char16_t character = 0;
  /// The modifier keys held and the locks on, as the bits below.
  std::uint32_t controlKeys = 0;
};

/// Bits of ConsoleKeyEvent::controlKeys, as the console sets them.
inline constexpr std::uint32_t kRightAltHeld = 0x0001;
inline constexpr std::uint32_t kLeftAltHeld = 0x0002;
inline constexpr std::uint32_t kRightCtrlHeld = 0x0004;
inline constexpr std::uint32_t kLeftCtrlHeld = 0x0008;
inline constexpr std::uint32_t kShiftHeld = 0x0010;
inline constexpr std::uint32_t kNumLockOn = 0x0020;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;

/// The key word of a key press; none for an event that is no key press of
/// the PC's: a key's release, a modifier key or a lock alone, a key the
/// PC's keyboard does not have (the Windows keys), a key whose character
/// code page 437 lacks, an event with neither scan code nor character,
/// Alt with a key of the keypad (the digits of a character typed with Alt
/// held), and Ctrl-Break, which the console signals rather than queues
/// (platform/windows/break_keys.h). A character that comes without a key
/// (pasted, or from an input method) and one typed on the keypad with Alt
/// held, which comes with the release of Alt, are that character with scan
/// code 0, as the PC reports the latter.
std::optional<KeyWord> PcKeyWordOf(const ConsoleKeyEvent& event);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_CONSOLE_KEY_H_
