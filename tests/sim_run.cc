/*
 * Runs the bridge on a simulated machine and turns the exception that stops it into a result for
 * the test.
 */
#include "sim_run.h"

#include "bridge/run_sequence.h"

namespace doorhop::test {

SimRunEnd RunOnSim(platform::sim::SimMachine& machine) {
  SimRunEnd end;
  try {
    bridge::RunBridge(machine.platform());
  } catch (const platform::sim::ProgramEnded& ended) {
    end.status = ended.status;
  } catch (const platform::sim::WaitedForever&) {
    end.waitedForever = true;
  }
  return end;
}

}  // namespace doorhop::test
