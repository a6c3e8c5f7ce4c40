// Running the whole program on the simulated machine.
#ifndef DOORHOP_TESTS_SIM_RUN_H_
#define DOORHOP_TESTS_SIM_RUN_H_

#include "platform/sim/sim_machine.h"
#include "texts.h"

namespace doorhop::test {

/// How a run on the simulated machine ended.
struct SimRunEnd {
  int status = -1;             // the exit status; -1 when it never ended
  bool waitedForever = false;  // it waited for a key that never came
};

/// Runs the program on `machine` until it ends.
SimRunEnd RunOnSim(platform::sim::SimMachine& machine);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_SIM_RUN_H_
