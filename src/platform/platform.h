// The machine the program runs on, as the four services it uses.
#ifndef DOORHOP_PLATFORM_PLATFORM_H_
#define DOORHOP_PLATFORM_PLATFORM_H_

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/memory.h"

namespace doorhop::platform {

/// References to the services; whoever builds it owns them.
struct Platform {
  Dos& dos;
  Display& display;
  Keyboard& keyboard;
  Memory& memory;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_PLATFORM_H_
