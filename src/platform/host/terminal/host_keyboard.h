// The keyboard on the host: keys typed on the terminal, decoded into the
// key words a PC keyboard reports. Each wait reads one key and no further:
// the keys typed after it stay in the terminal, as in the PC's keyboard
// buffer, for the next wait or for the program that reads the terminal
// next. The terminal is in raw mode only while the program waits for a
// key. A late answer to the display's cursor query that comes meanwhile is
// dropped, never taken as a key.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_HOST_KEYBOARD_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_HOST_KEYBOARD_H_

#include <optional>

#include "platform/host/terminal/host_terminal.h"
#include "platform/keyboard.h"

namespace doorhop::platform::host::terminal {

class HostKeyboard final : public Keyboard {
 public:
  explicit HostKeyboard(HostTerminal& terminal) : terminal(terminal) {}

  bool IsEnhanced() override { return true; }
  /// Waits up to a tenth of a second for a key to begin, then reads the
  /// rest of its bytes as they come, and nothing after them.
  bool KeyWaiting() override;
  KeyWord ReadKey() override;
  /// The terminal has hung up, or there is none to take keys from, and
  /// every byte read before has been taken.
  bool InputEnded() override { return inputEnded && !key && terminal.input().empty(); }

 private:
  bool TakeFirstKey(bool complete);

  HostTerminal& terminal;
  std::optional<KeyWord> key;
  bool inputEnded = false;
};

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_HOST_KEYBOARD_H_
