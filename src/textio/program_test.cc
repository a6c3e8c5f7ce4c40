#include "textio/program.h"

#include <gtest/gtest.h>

#include <string>

#include "failure_catcher.h"

namespace doorhop::textio {
namespace {

using testing::Failed;
using testing::ProgramOnSim;

TEST(ProgramMemory, MemoryThatRunsOutUnaskedFailsWhileTheProgramLives) {
  ProgramOnSim sim;
  try {
    sim.machine.dos.ExhaustMemory();
  } catch (const Failed& failed) {
    EXPECT_EQ(failed.what, "out of memory");
  }
  // A program that is gone handles nothing: the machine ends at once.
  sim::SimMachine machine;
  { Program gone(machine.platform()); }
  EXPECT_THROW(machine.dos.ExhaustMemory(), sim::ProgramEnded);
  EXPECT_EQ(machine.dos.ExitStatus(), 1);
}

}  // namespace
}  // namespace doorhop::textio
