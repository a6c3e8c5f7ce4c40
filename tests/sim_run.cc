#include "sim_run.h"

#include "bridge/run_sequence.h"

namespace doorhop::test {

SimRunEnd RunOnSim(sim::SimMachine& machine) {
  SimRunEnd end;
  try {
    bridge::RunBridge(machine.platform());
  } catch (const sim::ProgramEnded& ended) {
    end.status = ended.status;
  } catch (const sim::WaitedForever&) {
    end.waitedForever = true;
  }
  return end;
}

}  // namespace doorhop::test
