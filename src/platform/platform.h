// The machine the program runs on, as the four services it uses and the
// one rule of its text files that differs between machines.
#ifndef DOORHOP_PLATFORM_PLATFORM_H_
#define DOORHOP_PLATFORM_PLATFORM_H_

#include <cstdint>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/memory.h"

namespace doorhop::platform {

/// What ends a line of a text file that the program reads, as the
/// machine's own programs write them. Between double quotes neither rule
/// ends a line.
enum class LineEnds : std::uint8_t {
  /// A CR ends a line, with an LF right after it. An LF alone ends nothing
  /// (the item reader drops it). The rule of MS-DOS.
  kCr,
  /// A CR or an LF ends a line, with the other one right after it: CR, LF,
  /// CR LF and LF CR are each one line end. The rule of the Linux host.
  kCrOrLf,
};

/// References to the services, and the machine's rule for line ends;
/// whoever builds it owns the services.
struct Platform {
  Dos& dos;
  Display& display;
  Keyboard& keyboard;
  Memory& memory;
  LineEnds lineEnds;
};

/// The machine this build runs on: made on the first call and kept until
/// the program ends. Each build links one definition of it: the Linux host
/// (platform/host/host_platform.cc) or MS-DOS
/// (platform/msdos/msdos_platform.cc). The simulated machine is made by the
/// tests themselves (platform/sim/sim_machine.h).
Platform ThisMachine();

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_PLATFORM_H_
