// The simulated machine is a product of its own: the faults it injects and
// the rules it enforces are what the other tests rely on.
#include "platform/sim/sim_machine.h"

#include <gtest/gtest.h>

namespace doorhop::platform::sim {
namespace {

using platform::Access;
using platform::Handle;
using platform::Refusal;

TEST(SimMachine, ReportsBreachesOfTheProgramsFileRules) {
  SimMachine machine;
  machine.dos.AddFile("C:\\A.TXT", "a");
  machine.dos.AddFile("C:\\B.TXT", "b");
  Handle a;
  Handle b;
  ASSERT_TRUE(machine.dos.Open("C:\\A.TXT", Access::kRead, &a).ok());
  ASSERT_TRUE(machine.dos.Open("C:\\B.TXT", Access::kRead, &b).ok());
  EXPECT_EQ(machine.dos.Violations().size(), 1u);  // two files open at once
  ASSERT_TRUE(machine.dos.Close(a).ok());
  std::uint8_t byte;
  std::size_t got;
  EXPECT_EQ(machine.dos.Read(a, std::span(&byte, 1), &got).refusal(), Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.Violations().size(), 2u);  // a read after the close
  EXPECT_THROW(machine.dos.Exit(0), ProgramEnded);
  EXPECT_EQ(machine.dos.Violations().size(), 3u);  // B.TXT still open at the end
  EXPECT_EQ(machine.dos.ExitStatus(), 0);
}

// A fault does not hide a breach: the handle is looked up first.
TEST(SimMachine, ReportsCallsOnClosedHandlesAndReadsPastTheEndDespiteFaults) {
  SimMachine machine;
  machine.dos.AddFile("C:\\A.TXT", "a");
  for (Op op : {Op::kRead, Op::kWrite, Op::kSeek, Op::kDeviceInfo, Op::kRawMode}) {
    machine.dos.AddFault(
        {.op = op, .nth = 1, .persistent = true, .refusal = Refusal::kDriveNotReady});
  }
  std::uint8_t byte = 0;
  std::size_t count = 0;
  std::uint64_t position = 0;
  platform::DeviceInfo info;
  const Handle closed = 9;
  EXPECT_EQ(machine.dos.Read(closed, std::span(&byte, 1), &count).refusal(),
            Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.Write(closed, std::span(&byte, 1), &count).refusal(),
            Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.Seek(closed, 0, platform::SeekOrigin::kStart, &position).refusal(),
            Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.GetDeviceInfo(closed, &info).refusal(), Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.SetRawMode(closed).refusal(), Refusal::kInvalidHandle);
  EXPECT_EQ(machine.dos.Violations().size(), 5u);

  SimMachine reader;
  reader.dos.AddFile("C:\\A.TXT", "a");
  Handle handle;
  ASSERT_TRUE(reader.dos.Open("C:\\A.TXT", Access::kRead, &handle).ok());
  std::uint8_t bytes[4];
  EXPECT_TRUE(reader.dos.Read(handle, bytes, &count).ok());
  EXPECT_TRUE(reader.dos.Read(handle, bytes, &count).ok());  // finds the end
  EXPECT_TRUE(reader.Violations().empty());
  EXPECT_TRUE(reader.dos.Read(handle, bytes, &count).ok());
  EXPECT_EQ(reader.dos.Violations().size(), 1u);  // read again after the end
  reader.dos.Close(handle);
}

TEST(SimMachine, TheDisplayReportsCallsOutsideItsGrid) {
  SimMachine machine(10, 3);
  const std::uint8_t glyphs[] = {'a', 'b', 'c'};
  // One glyph past the row's end.
  machine.display.WriteCells({0, 8}, glyphs, std::size(glyphs), 0x07);
  machine.display.SetCursor({3, 0});
  machine.display.ScrollUp(1, 3, 0x07);
  machine.display.BlankRows(2, 1, 0x07);
  EXPECT_EQ(machine.display.Violations().size(), 4u);
  EXPECT_EQ(machine.Violations().size(), 4u);
  EXPECT_EQ(machine.display.Row(0), "        ab");  // what fits is written
  EXPECT_EQ(machine.display.Row(1), "          ");  // nothing wrapped onto the next row
  EXPECT_EQ(machine.display.Cursor(), (platform::CellPosition{0, 0}));
}

TEST(SimMachine, FaultsFireOnTheNthMatchingCallOnceOrFromThenOn) {
  SimMachine machine;
  machine.dos.AddFile("C:\\A.TXT", "a");
  machine.dos.AddFile("C:\\B.TXT", "b");
  const Fault& once = machine.dos.AddFault(
      {.op = Op::kOpen, .nth = 2, .refusal = Refusal::kDriveNotReady, .path = "c:\\a.txt"});
  auto open = [&](const char* path) {
    Handle handle;
    platform::Status status = machine.dos.Open(path, Access::kRead, &handle);
    if (status.ok()) machine.dos.Close(handle);
    return status.ok() ? std::string("ok") : std::string(RefusalName(*status.refusal()));
  };
  EXPECT_EQ(open("C:\\A.TXT"), "ok");
  EXPECT_EQ(open("C:\\B.TXT"), "ok");  // another path does not count
  EXPECT_EQ(open("C:\\A.TXT"), "drive not ready");
  EXPECT_EQ(open("C:\\A.TXT"), "ok");
  EXPECT_EQ(once.fired, 1);

  const Fault& always = machine.dos.AddFault(
      {.op = Op::kRead, .nth = 1, .persistent = true, .refusal = Refusal::kReadFault});
  Handle handle;
  ASSERT_TRUE(machine.dos.Open("C:\\B.TXT", Access::kRead, &handle).ok());
  std::uint8_t bytes[4];
  std::size_t got;
  EXPECT_FALSE(machine.dos.Read(handle, bytes, &got).ok());
  EXPECT_FALSE(machine.dos.Read(handle, bytes, &got).ok());
  EXPECT_EQ(always.fired, 2);
  machine.dos.Close(handle);
}

// Two faults on the same calls: each counts every call, also those the
// other fails, so "the third read" is the third read; and the faults added
// first stay where the test holds them.
TEST(SimMachine, FaultsOnTheSameCallsCountEveryCall) {
  SimMachine machine;
  machine.dos.AddFile("C:\\A.TXT", "0123456789");
  const Fault& first =
      machine.dos.AddFault({.op = Op::kRead, .nth = 2, .refusal = Refusal::kReadFault});
  const Fault& third =
      machine.dos.AddFault({.op = Op::kRead, .nth = 3, .refusal = Refusal::kDriveNotReady});
  for (int i = 0; i < 20; ++i) machine.dos.AddFault({.op = Op::kClose, .nth = 100});
  std::vector<std::string> results;
  for (int i = 0; i < 4; ++i) {
    // A fresh handle each time: after a refused read a handle is read no more.
    Handle handle;
    ASSERT_TRUE(machine.dos.Open("C:\\A.TXT", Access::kRead, &handle).ok());
    std::uint8_t bytes[2];
    std::size_t got;
    platform::Status status = machine.dos.Read(handle, bytes, &got);
    results.push_back(status.ok() ? "ok" : std::string(RefusalName(*status.refusal())));
    machine.dos.Close(handle);
  }
  EXPECT_EQ(results, (std::vector<std::string>{"ok", "read fault", "drive not ready", "ok"}));
  EXPECT_EQ(first.seen, 4);
  EXPECT_EQ(third.seen, 4);
  EXPECT_EQ(first.fired + third.fired, 2);
}

TEST(SimMachine, AShortWriteTakesWhatTheDiskHasRoomFor) {
  SimMachine machine;
  machine.dos.AddFault({.op = Op::kWrite, .nth = 1, .bytesTaken = 3});
  Handle handle;
  ASSERT_TRUE(machine.dos.Create("C:\\OUT.TXT", &handle).ok());
  const std::uint8_t bytes[] = {'a', 'b', 'c', 'd', 'e'};
  std::size_t taken = 0;
  EXPECT_TRUE(machine.dos.Write(handle, bytes, &taken).ok());
  EXPECT_EQ(taken, 3u);
  machine.dos.Close(handle);
  EXPECT_EQ(machine.dos.FileBytes("C:\\OUT.TXT"), "abc");
}

TEST(SimMachine, MemoryIsRefusedFromTheNthRequestOn) {
  SimMachine machine;
  machine.dos.AddFault({.op = Op::kMemory, .nth = 3, .persistent = true});
  std::vector<bool> granted;
  for (std::size_t bytes : {30u, 60u, 120u, 8u}) granted.push_back(machine.dos.HasRoomFor(bytes));
  EXPECT_EQ(granted, (std::vector<bool>{true, true, false, false}));
  std::vector<Call> requests = machine.dos.CallsOf(Op::kMemory);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].size, 120u);
  EXPECT_TRUE(requests[2].refused);
  EXPECT_EQ(requests[2].path, kMemoryName);
}

// The handler runs once: memory that runs out again while it runs, as its
// failure path allocates, ends the program at once, files left open.
TEST(SimMachine, MemoryThatRunsOutUnaskedGoesToTheHandlerOnce) {
  struct Handler final : platform::ExhaustionHandler {
    explicit Handler(SimDos& dos) : dos(dos) {}
    [[noreturn]] void MemoryExhausted() override {
      ++calls;
      dos.ExhaustMemory();
    }
    SimDos& dos;
    int calls = 0;
  };
  SimMachine machine;
  machine.dos.AddFile("C:\\A.TXT", "a");
  Handle handle;
  ASSERT_TRUE(machine.dos.Open("C:\\A.TXT", Access::kRead, &handle).ok());
  Handler handler(machine.dos);
  machine.dos.SetExhaustionHandler(&handler);
  EXPECT_THROW(machine.dos.ExhaustMemory(), ProgramEnded);
  EXPECT_EQ(handler.calls, 1);
  EXPECT_EQ(machine.dos.ExitStatus(), 1);
  EXPECT_EQ(machine.dos.OpenFileCount(), 1);
  EXPECT_TRUE(machine.Violations().empty());
}

TEST(SimMachine, TheKeyboardNeverWaitsForever) {
  SimMachine machine;
  machine.keyboard.Press(0x1E61);
  EXPECT_TRUE(machine.keyboard.KeyWaiting());
  EXPECT_EQ(machine.keyboard.ReadKey(), 0x1E61);
  EXPECT_THROW(
      {
        while (!machine.keyboard.KeyWaiting()) {
        }
      },
      WaitedForever);
}

}  // namespace
}  // namespace doorhop::platform::sim
