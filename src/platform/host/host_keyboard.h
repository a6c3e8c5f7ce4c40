// The keyboard on the host: keys typed on the terminal, decoded into the
// key words a PC keyboard reports. The terminal is in raw mode only while
// the program waits for a key. A late answer to the display's cursor query
// that comes meanwhile is dropped, never taken as a key.
#ifndef DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_
#define DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_

#include <deque>
#include <functional>

#include "platform/host/host_terminal.h"
#include "platform/keyboard.h"

namespace doorhop::platform::host {

class HostKeyboard final : public Keyboard {
 public:
  /// `hungUp` is called when the terminal has gone away while the program
  /// waits for a key; it does not return.
  HostKeyboard(HostTerminal& terminal, std::function<void()> hungUp)
      : terminal(terminal), hungUp(std::move(hungUp)) {}

  bool IsEnhanced() override { return true; }
  /// Waits up to a tenth of a second for a key.
  bool KeyWaiting() override;
  KeyWord ReadKey() override;

 private:
  void DecodeTyped(bool complete);

  HostTerminal& terminal;
  std::function<void()> hungUp;
  std::deque<KeyWord> keys;
};

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_HOST_KEYBOARD_H_
