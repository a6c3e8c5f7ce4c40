#include "platform/sim/sim_keyboard.h"

namespace doorhop::platform::sim {

bool SimKeyboard::KeyWaiting() {
  if (!keys.empty()) return true;
  if (ended) {
    // After the end the host answers at once, so a program that polls on
    // without asking InputEnded spins there forever; here it stops short.
    if (++pollsSinceEndAsked > 1) throw WaitedForever{};
    return false;
  }
  if (++idlePolls > 1000) throw WaitedForever{};
  return false;
}

bool SimKeyboard::InputEnded() {
  pollsSinceEndAsked = 0;
  return ended && keys.empty();
}

platform::KeyWord SimKeyboard::ReadKey() {
  if (keys.empty()) throw WaitedForever{};
  platform::KeyWord key = keys.front();
  keys.pop_front();
  ++keysRead;
  idlePolls = 0;
  return key;
}

}  // namespace doorhop::platform::sim
