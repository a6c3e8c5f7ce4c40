#include "platform/sim/sim_keyboard.h"

namespace doorhop::sim {

bool SimKeyboard::KeyWaiting() {
  if (!keys.empty()) return true;
  if (++idlePolls > 1000) throw WaitedForever{};
  return false;
}

platform::KeyWord SimKeyboard::ReadKey() {
  if (keys.empty()) throw WaitedForever{};
  platform::KeyWord key = keys.front();
  keys.pop_front();
  ++keysRead;
  idlePolls = 0;
  return key;
}

}  // namespace doorhop::sim
