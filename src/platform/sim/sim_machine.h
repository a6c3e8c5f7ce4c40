// The simulated machine that tests run the program on: its operating
// system (which hands out its memory too), display and keyboard behind the
// platform seam.
#ifndef DOORHOP_PLATFORM_SIM_SIM_MACHINE_H_
#define DOORHOP_PLATFORM_SIM_SIM_MACHINE_H_

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_display.h"
#include "platform/sim/sim_dos.h"
#include "platform/sim/sim_keyboard.h"

namespace doorhop::platform::sim {

/// A fresh machine has drive C: with its root as the current directory,
/// standard input and output redirected and empty, an 80 x 25 display of
/// blanks with the cursor at its top left, no key waiting, and the line
/// ends of MS-DOS.
struct SimMachine {
  SimMachine(int width = 80, int height = 25) : display(width, height) {}

  platform::Platform platform() {
    return platform::Platform{dos, display, keyboard, dos, lineEnds};
  }

  /// Every breach of the rules the program keeps with the machine: those
  /// of the operating system, then those of the display.
  std::vector<std::string> Violations() const {
    std::vector<std::string> all = dos.Violations();
    all.insert(all.end(), display.Violations().begin(), display.Violations().end());
    return all;
  }

  SimDos dos;
  SimDisplay display;
  SimKeyboard keyboard;
  /// Read by platform(): set it before the program is made.
  platform::LineEnds lineEnds = platform::LineEnds::kCr;
};

}  // namespace doorhop::platform::sim

#endif  // DOORHOP_PLATFORM_SIM_SIM_MACHINE_H_
