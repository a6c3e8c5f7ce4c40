#include "textio/program.h"

#include <gtest/gtest.h>

#include <string>

#include "failure_catcher.h"

namespace doorhop::textio {
namespace {

using platform::sim::Op;
using test::Failed;
using test::ProgramOnSim;

std::size_t MemoryRequests(const ProgramOnSim& sim) {
  return sim.machine.dos.CallsOf(Op::kMemory).size();
}

// A text that took a block it was not granted could outgrow the memory
// unseen; one that asked on every append would cost the item reader.
TEST(ProgramMemory, ATextMovesOnlyIntoBlocksThePlatformGranted) {
  ProgramOnSim sim;
  std::string text;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    std::string_view piece = i % 7 == 0 ? "abcdefghijklmnopqrstuvwxyz" : "x";
    std::size_t capacity = text.capacity();
    std::size_t requests = MemoryRequests(sim);
    sim.program->Append(text, piece, "a text");
    expected += piece;
    if (text.capacity() == capacity) {
      ASSERT_EQ(MemoryRequests(sim), requests) << "asked without moving, append " << i;
    } else {
      ASSERT_EQ(MemoryRequests(sim), requests + 1) << "moved without asking, append " << i;
      // The block asked for is the one the string takes: its capacity and
      // the terminating NUL.
      EXPECT_EQ(sim.machine.dos.CallsOf(Op::kMemory).back().size, text.capacity() + 1);
    }
  }
  EXPECT_EQ(text, expected);
  EXPECT_LE(MemoryRequests(sim), 12u);  // the block at least doubles each time
}

TEST(ProgramMemory, ARefusedBlockFailsAndLeavesTheTextAsItWas) {
  ProgramOnSim sim;
  sim.machine.dos.AddFault({.op = Op::kMemory, .nth = 2, .persistent = true});
  std::string text;
  sim.program->Append(text, std::string(20, 'a'), "a text");
  text.append(text.capacity() - text.size(), 'b');  // full: the next byte needs a block
  const std::string before = text;
  try {
    sim.program->Append(text, "c", "an item of ", "C:\\T.TXT");
    ADD_FAILURE() << "grew without its memory";
  } catch (const Failed& failed) {
    EXPECT_EQ(failed.what, "out of memory for an item of C:\\T.TXT");
  }
  EXPECT_EQ(text, before);
}

TEST(ProgramMemory, MemoryThatRunsOutUnaskedFailsWhileTheProgramLives) {
  ProgramOnSim sim;
  try {
    sim.machine.dos.ExhaustMemory();
  } catch (const Failed& failed) {
    EXPECT_EQ(failed.what, "out of memory");
  }
  // A program that is gone handles nothing: the machine ends at once.
  platform::sim::SimMachine machine;
  { Program gone(machine.platform()); }
  EXPECT_THROW(machine.dos.ExhaustMemory(), platform::sim::ProgramEnded);
  EXPECT_EQ(machine.dos.ExitStatus(), 1);
}

// A failure path may wait for a key: a hang-up must be able to end the run
// then, even when the failing operation had deferred termination (memory
// that runs out while the batch file is written, say).
TEST(Program, AFailureAllowsTerminationAgain) {
  ProgramOnSim sim;
  sim.program->DeferTermination();
  sim.program->DeferTermination();  // deferring twice is deferring once
  ASSERT_TRUE(sim.machine.dos.TerminationDeferred());
  EXPECT_THROW(sim.machine.dos.ExhaustMemory(), Failed);
  EXPECT_FALSE(sim.machine.dos.TerminationDeferred());
  EXPECT_TRUE(sim.machine.Violations().empty());
}

// A file that notes when the end of the program closes it; one may
// close another at the same time, or fail while it closes.
class NotedFile final : public OpenFile {
 public:
  NotedFile(Program& program, std::string& log, char name)
      : program(program), log(log), name(name) {}
  void CloseAtEnd() override {
    log += name;
    program.Closed(this);  // as a file's own Close does: a file no longer listed
    if (alsoCloses != nullptr) program.Closed(alsoCloses);
    if (fails) program.Fail("close failed");
  }
  OpenFile* alsoCloses = nullptr;
  bool fails = false;

 private:
  Program& program;
  std::string& log;
  char name;
};

TEST(Program, TheEndClosesTheFilesStillOpenLastOpenedFirstAndEachOnce) {
  ProgramOnSim sim;
  Program& program = *sim.program;
  std::string log;
  NotedFile a(program, log, 'a'), b(program, log, 'b'), c(program, log, 'c'), d(program, log, 'd'),
      e(program, log, 'e');
  program.Opened(&a);
  program.Opened(&b);
  program.Opened(&c);
  program.Opened(&d);
  program.Closed(&b);  // closed in the middle of the list
  program.Closed(&e);  // never opened
  program.Opened(&b);  // opened again, last
  d.alsoCloses = &c;   // closing d closes c too: it is not closed again
  d.fails = true;      // and the failure ends the program from the end again
  program.SetFailureSink(nullptr);
  EXPECT_THROW(program.End(ExitStatus::kSuccess), platform::sim::ProgramEnded);
  EXPECT_EQ(log, "bda");
}

}  // namespace
}  // namespace doorhop::textio
