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

/// The machine this build runs on: made on the first call and kept until
/// the program ends. Each build links one definition of it: the Linux host
/// (platform/host/host_platform.cc) or MS-DOS
/// (platform/msdos/msdos_platform.cc). The simulated machine is made by the
/// tests themselves (platform/sim/sim_machine.h).
Platform ThisMachine();

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_PLATFORM_H_
