// Every platform call of a whole run, failed once each, with each kind of
// refusal it can meet, and the memory refused from each of its requests on.
// Each run must end, with every file closed, in one of the outcomes that
// AllowedOutcomes allows for its fault.
#include <algorithm>
#include <map>
#include <ostream>

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using platform::Refusal;
using platform::sim::Call;
using platform::sim::Fault;
using platform::sim::Op;
using test::BridgeRun;
using test::kBatchPath;
using test::kConfigTrapLines;
using test::kDoorPath;
using test::kDoorTrapLines;

enum class Caller { kLocal, kListed, kStranger };  // a remote caller in the table, or not
enum class Flags { kOn, kOff };
enum class Batch { kThere, kNone };

struct Scenario {
  const char* name;
  Caller caller;
  Flags flags;  // the list and the notice
  Batch batch;  // a WWIV.BAT before the run
};

constexpr const char* kOldBatch = "@echo off\r\nBBS.COM /B300 /S300 /O /H /V2\r\n";

void Arrange(BridgeRun& run, const Scenario& s) {
  bool flags = s.flags == Flags::kOn;
  run.Config(flags ? "Y" : "N", flags ? "y" : "N", {"SYSOP,1", "ANN CALLER,15"});
  if (s.caller == Caller::kLocal) {
    run.Door(test::DoorSys("COM0:", "0", "0", "SYSOP"));
  } else {
    run.RemoteCaller(s.caller == Caller::kListed ? "ANN CALLER" : "SOMEONE ELSE");
  }
  if (s.batch == Batch::kThere) run.machine.dos.AddFile(kBatchPath, kOldBatch);
}

// The faults a call can meet, each set armed together: the first fails
// the call itself. A write can also come back short, and a disk can refuse
// every write from one on, so that cutting the batch file back fails too.
struct FaultSet {
  std::string name;
  std::vector<Fault> faults;
  bool cutBackRefused = false;  // writes after the failing one are refused
};

std::vector<FaultSet> FaultSetsFor(const Call& call, int nth) {
  auto refused = [&](Refusal refusal, bool persistent = false) {
    Fault fault;
    fault.op = call.op;
    fault.nth = nth;
    fault.path = call.path;
    fault.refusal = refusal;
    fault.persistent = persistent;
    return fault;
  };
  auto one = [&](Refusal refusal) {
    return FaultSet{std::string(RefusalName(refusal)), {refused(refusal)}};
  };
  switch (call.op) {
    case Op::kOpen:
      return {one(Refusal::kFileNotFound), one(Refusal::kAccessDenied),
              one(Refusal::kDriveNotReady), one(Refusal::kTooManyOpenFiles)};
    case Op::kCreate:
      return {one(Refusal::kAccessDenied), one(Refusal::kPathNotFound)};
    case Op::kRead:
      return {one(Refusal::kReadFault), one(Refusal::kDriveNotReady)};
    case Op::kWrite: {
      std::vector<FaultSet> sets = {
          one(Refusal::kWriteFault),
          one(Refusal::kWriteProtected),
          {"every write refused", {refused(Refusal::kWriteProtected, true)}, true}};
      if (call.size > 0) {  // a write of no bytes (the cut) cannot come back short
        Fault shortWrite = refused(Refusal::kWriteFault);
        shortWrite.refusal.reset();
        shortWrite.bytesTaken = call.size / 2;
        Fault thenRefused = refused(Refusal::kWriteProtected, /*persistent=*/true);
        thenRefused.nth = nth + 1;
        sets.push_back({"short", {shortWrite}});
        sets.push_back({"short, then every write refused", {shortWrite, thenRefused}, true});
      }
      return sets;
    }
    case Op::kClose:
      return {one(Refusal::kWriteFault)};
    case Op::kMemory:
      // Memory that runs out stays out: the failure path gets none either.
      return {{"refused from here on", {refused(Refusal::kGeneralFailure, /*persistent=*/true)}}};
    default:
      return {one(Refusal::kGeneralFailure)};
  }
}

// A call of a clean run, and where it stands in the run.
struct SweptCall {
  Call call;
  int nth = 0;                // its number among the calls of its kind on its path
  int closesBefore = 0;       // closings of its path before it
  bool doorReached = false;   // the door file was touched by now: the DoorTrap is in force
  bool batchWritten = false;  // WWIV.BAT was written to by now, by this call or before
};

std::vector<SweptCall> Sweep(const std::vector<Call>& calls) {
  std::vector<SweptCall> swept;
  std::map<std::pair<Op, std::string>, int> seen;
  bool doorReached = false;
  bool batchWritten = false;
  for (const Call& call : calls) {
    int nth = ++seen[{call.op, call.path}];
    doorReached = doorReached || call.path == kDoorPath;
    batchWritten = batchWritten || (call.op == Op::kWrite && call.path == kBatchPath);
    swept.push_back({call, nth, seen[{Op::kClose, call.path}], doorReached, batchWritten});
  }
  return swept;
}

// How a run ended, as the caller and the BBS see it.
enum class End {
  kAsTheCleanRun,  // status 0, and everything printed and written as without the fault
  kConfigTrap,     // status 1: what the clean run printed up to the failure, then the trap
  kDoorTrap,       //   and one wait for a key
  kOther,
};

const char* EndName(End end) {
  switch (end) {
    case End::kAsTheCleanRun:
      return "as the clean run";
    case End::kConfigTrap:
      return "the ConfigTrap";
    case End::kDoorTrap:
      return "the DoorTrap";
    case End::kOther:
      return "some other end";
  }
  return "?";
}

struct Outcome {
  End end;
  std::string batch;  // WWIV.BAT's bytes, "<none>" when there is none
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << EndName(o.end) << ", WWIV.BAT \"" << o.batch.substr(0, 80) << "\"";
}

struct CleanRun {
  std::string printed;
  std::string batch;
};

Outcome OutcomeOf(BridgeRun& run, const test::SimRunEnd& end, const CleanRun& clean) {
  const std::string printed = run.Printed();
  Outcome outcome{End::kOther, run.Batch()};
  if (end.status == 0) {
    if (printed == clean.printed && outcome.batch == clean.batch) outcome.end = End::kAsTheCleanRun;
    return outcome;
  }
  int keyWaits = 0;
  for (const Call& read : run.machine.dos.CallsOf(Op::kRead)) keyWaits += read.path == "<stdin>";
  if (end.status != 1 || keyWaits != 1) return outcome;
  for (End trap : {End::kConfigTrap, End::kDoorTrap}) {
    const std::string lines = trap == End::kConfigTrap ? kConfigTrapLines : kDoorTrapLines;
    if (printed.size() < lines.size()) continue;
    const std::size_t before = printed.size() - lines.size();
    if (printed.compare(before, lines.size(), lines) == 0 &&
        clean.printed.compare(0, before, printed, 0, before) == 0) {
      outcome.end = trap;  // nothing of the phase after the failure was printed
    }
  }
  return outcome;
}

// Every outcome a run with this fault may have. A fault the program goes
// on from ends as the clean run did: a batch file reported missing is
// created afresh, and standard input whose kind cannot be told is taken
// as redirected. Every other fault ends through the trap in force for the
// call, with WWIV.BAT as it was before its first write; once it was
// written, empty or whole; and, where the disk refuses the cut back too,
// holding what it held or any part of the new command, with the exit
// status as the only guard.
std::vector<Outcome> AllowedOutcomes(const Scenario& scenario, const SweptCall& swept,
                                     const FaultSet& set, const CleanRun& clean) {
  std::vector<Outcome> allowed;
  const Call& call = swept.call;
  const Fault& fault = set.faults.front();
  const bool goesOn = (call.op == Op::kOpen && call.path == kBatchPath &&
                       fault.refusal == Refusal::kFileNotFound) ||
                      (call.op == Op::kDeviceInfo && call.path == "<stdin>");
  if (goesOn) allowed.push_back({End::kAsTheCleanRun, clean.batch});

  const End trap = swept.doorReached ? End::kDoorTrap : End::kConfigTrap;
  const std::string old = scenario.batch == Batch::kThere ? kOldBatch : "<none>";
  std::vector<std::string> batches;
  if (!swept.batchWritten) {
    batches = {old};
    if (scenario.batch == Batch::kNone) batches.push_back("");  // at most created empty
  } else if (!set.cutBackRefused) {
    batches = {"", clean.batch};  // never half-written
  } else {
    batches = {old};
    for (std::size_t n = 0; n <= clean.batch.size(); ++n)
      batches.push_back(clean.batch.substr(0, n));
  }
  for (const std::string& batch : batches) allowed.push_back({trap, batch});
  return allowed;
}

TEST(FaultSweep, EveryCallFailedOnceEndsThroughTheTrapInForce) {
  const Scenario scenarios[] = {
      {"local, flags on, batch file there", Caller::kLocal, Flags::kOn, Batch::kThere},
      {"local, flags off, no batch file", Caller::kLocal, Flags::kOff, Batch::kNone},
      {"listed, flags on, batch file there", Caller::kListed, Flags::kOn, Batch::kThere},
      {"listed, flags off, no batch file", Caller::kListed, Flags::kOff, Batch::kNone},
      {"stranger, flags on, no batch file", Caller::kStranger, Flags::kOn, Batch::kNone},
      {"stranger, flags off, batch file there", Caller::kStranger, Flags::kOff, Batch::kThere},
  };
  int faultsFired = 0;
  int partsKept = 0;                   // runs where a refused cut back left part of the command
  int memoryRefusedUnder[2] = {0, 0};  // runs out of memory under the ConfigTrap, the DoorTrap
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    BridgeRun cleanRun;
    Arrange(cleanRun, scenario);
    ASSERT_EQ(cleanRun.Run().status, 0);
    const CleanRun clean{cleanRun.Printed(), cleanRun.Batch()};
    for (const SweptCall& swept : Sweep(cleanRun.machine.dos.Calls())) {
      const Call& call = swept.call;
      if (call.path == "<stdout>") continue;  // refused console writes are ignored by design
      for (const FaultSet& set : FaultSetsFor(call, swept.nth)) {
        SCOPED_TRACE(std::string(platform::sim::OpName(call.op)) + " #" +
                     std::to_string(swept.nth) + " of " + call.path + ": " + set.name);
        BridgeRun run;
        Arrange(run, scenario);
        const Fault& armed = run.machine.dos.AddFault(set.faults.front());
        for (std::size_t i = 1; i < set.faults.size(); ++i) run.machine.dos.AddFault(set.faults[i]);
        const Outcome outcome = OutcomeOf(run, run.Run(), clean);
        ASSERT_GE(armed.fired, 1);
        if (!armed.persistent) {
          ASSERT_EQ(armed.fired, 1);
        }

        const std::vector<Outcome> allowed = AllowedOutcomes(scenario, swept, set, clean);
        EXPECT_TRUE(std::ranges::find(allowed, outcome) != allowed.end())
            << "not an allowed outcome: " << outcome;

        ++faultsFired;
        if (call.op == Op::kMemory) ++memoryRefusedUnder[swept.doorReached];
        const std::string old = scenario.batch == Batch::kThere ? kOldBatch : "<none>";
        partsKept += outcome.batch != old && outcome.batch != "" && outcome.batch != clean.batch;
      }
    }
  }
  EXPECT_GT(faultsFired, 100);
  EXPECT_GT(partsKept, 0);  // the case the README owns up to does occur
  // Items of the configuration, and the WWIV command, take memory.
  EXPECT_GT(memoryRefusedUnder[0], 0);
  EXPECT_GT(memoryRefusedUnder[1], 0);
}

// A read that fails leaves its file open for the end of the failure path;
// when that file's closing fails too, the failure is reported once, as an
// unguarded one, and no second path starts.
TEST(FaultSweep, ClosingThatFailsAtTheEndOfAPathIsReportedOnce) {
  const Scenario scenarios[] = {
      {"local", Caller::kLocal, Flags::kOn, Batch::kNone},
      {"listed", Caller::kListed, Flags::kOn, Batch::kThere},
  };
  int runs = 0;
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    BridgeRun clean;
    Arrange(clean, scenario);
    ASSERT_EQ(clean.Run().status, 0);
    for (const SweptCall& swept : Sweep(clean.machine.dos.Calls())) {
      const Call& call = swept.call;
      if (call.op != Op::kRead || call.path == "<stdin>") continue;
      SCOPED_TRACE("read #" + std::to_string(swept.nth) + " of " + call.path);
      BridgeRun run;
      Arrange(run, scenario);
      run.machine.dos.AddFault(
          {.op = Op::kRead, .nth = swept.nth, .refusal = Refusal::kReadFault, .path = call.path});
      run.machine.dos.AddFault({.op = Op::kClose,
                                .nth = swept.closesBefore + 1,
                                .persistent = true,
                                .refusal = Refusal::kDriveNotReady,
                                .path = call.path});
      EXPECT_EQ(run.Run().status, 1);
      std::string report = "\r\ndoorhop: close " + call.path + ": drive not ready\r\n";
      std::string expected =
          std::string(swept.doorReached ? kDoorTrapLines : kConfigTrapLines) + report;
      std::string printed = run.Printed();
      ASSERT_GE(printed.size(), expected.size());
      EXPECT_EQ(printed.substr(printed.size() - expected.size()), expected);
      EXPECT_EQ(run.machine.dos.OpenFileCount(), 0);
      ++runs;
    }
  }
  EXPECT_GE(runs, 4);
}

// A hang-up or termination may come before any call of a run. The batch
// file then holds what it held before (or is missing, as it was) or the
// whole new command, never part of it; a command of two blocks is the case
// where a write stops half-way.
TEST(FaultSweep, AnEndFromOutsideLeavesTheOldBatchFileOrTheWholeNewOne) {
  const std::string longRate(600, '9');
  for (bool batchExists : {true, false}) {
    SCOPED_TRACE(batchExists ? "batch file there" : "no batch file");
    auto arrange = [&](BridgeRun& run) {
      run.Config("N", "N", {"ANN CALLER,15"});
      run.RemoteCaller("ANN CALLER", longRate);
      if (batchExists) run.machine.dos.AddFile(kBatchPath, kOldBatch);
    };
    BridgeRun clean;
    arrange(clean);
    ASSERT_EQ(clean.Run().status, 0);
    const std::string newBatch = clean.Batch();
    ASSERT_GT(newBatch.size(), 512u);
    const std::string oldBatch = batchExists ? kOldBatch : "<none>";
    int endsThatLeftTheNewOne = 0;
    for (std::size_t call = 1; call <= clean.machine.dos.Calls().size(); ++call) {
      SCOPED_TRACE("an end from outside before call " + std::to_string(call));
      BridgeRun run;
      arrange(run);
      run.machine.dos.EndFromOutsideBefore(call);
      test::SimRunEnd end = test::RunOnSim(run.machine);
      ASSERT_TRUE(run.machine.dos.EndedFromOutside());
      EXPECT_EQ(end.status, 1);
      EXPECT_TRUE(run.machine.Violations().empty()) << run.machine.Violations().front();
      std::string batch = run.Batch();
      EXPECT_TRUE(batch == oldBatch || batch == newBatch) << batch.substr(0, 80);
      endsThatLeftTheNewOne += batch == newBatch;
    }
    EXPECT_GT(endsThatLeftTheNewOne, 0);
  }
}

}  // namespace
}  // namespace doorhop::bridge
