// The keyboard on the host: keys typed on the terminal, decoded into the
// key words a PC keyboard reports. The terminal is in raw mode only while
// the program waits for a key. A late answer to the display's cursor query
// that comes meanwhile is dropped, never taken as a key.
#ifndef DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_
#define DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_

#include <deque>

#include "platform/host/host_terminal.h"
#include "platform/keyboard.h"

namespace doorhop::platform::host {

class HostKeyboard final : public Keyboard {
 public:
  explicit HostKeyboard(HostTerminal& terminal) : terminal(terminal) {}

  bool IsEnhanced() override { return true; }
  /// Waits up to a tenth of a second for a key.
  bool KeyWaiting() override;
  KeyWord ReadKey() override;
  /// The terminal has hung up, or there is none to take keys from.
  bool InputEnded() override { return inputEnded && keys.empty(); }

 private:
  void DecodeTyped(bool complete);

  HostTerminal& terminal;
  bool inputEnded = false;
  std::deque<KeyWord> keys;
};

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_
