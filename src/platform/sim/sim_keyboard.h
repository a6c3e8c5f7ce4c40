// The simulated machine's keyboard: a queue of key words that a test fills,
// and whose input the test can end, as a terminal that hangs up.
#ifndef DOORHOP_PLATFORM_SIM_SIM_KEYBOARD_H_
#define DOORHOP_PLATFORM_SIM_SIM_KEYBOARD_H_

#include <deque>

#include "platform/keyboard.h"

namespace doorhop::platform::sim {

/// Thrown when the program polls an empty keyboard for too long: on the
/// simulated machine no key will ever come. Only test drivers catch it.
struct WaitedForever {};

class SimKeyboard final : public platform::Keyboard {
 public:
  void Press(platform::KeyWord key) { keys.push_back(key); }
  /// The input ends once the keys pressed so far have been read.
  void EndInput() { ended = true; }
  void SetEnhanced(bool on) { enhanced = on; }
  /// Keys taken by the program so far.
  int KeysRead() const { return keysRead; }
  bool Empty() const { return keys.empty(); }

  // platform::Keyboard
  bool IsEnhanced() override { return enhanced; }
  bool KeyWaiting() override;
  platform::KeyWord ReadKey() override;
  bool InputEnded() override;

 private:
  std::deque<platform::KeyWord> keys;
  bool enhanced = true;
  int keysRead = 0;
  int idlePolls = 0;
  bool ended = false;
  int pollsSinceEndAsked = 0;
};

}  // namespace doorhop::platform::sim

#endif  // DOORHOP_PLATFORM_SIM_SIM_KEYBOARD_H_
