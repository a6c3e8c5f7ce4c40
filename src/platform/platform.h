// The machine the program runs on, as the three services it uses.
#ifndef DOORHOP_PLATFORM_PLATFORM_H_
#define DOORHOP_PLATFORM_PLATFORM_H_

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

namespace doorhop::platform {

/// References to the services; whoever builds it owns them.
struct Platform {
  Dos& dos;
  Display& display;
  Keyboard& keyboard;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_PLATFORM_H_
