/*
 * Runs the whole program on a simulated machine and checks what it leaves behind: the exit status,
 * the printed text, the batch file and, in some tests, the calls or the screen the machine
 * recorded. Each test first places its files and settings in a BridgeRun, then calls Run, then
 * reads the results from the same object. Expected text includes its line ends and bells, so a
 * stray empty line or a missing bell fails.
 */
#include "bridge/run_sequence.h"

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using platform::sim::Op;
using test::BridgeRun;
using test::kBatchPath;
using test::kConfigTrapLines;
using test::kDoorPath;
using test::kDoorTrapLines;
using test::kHeading;

TEST(RunSequence, RemoteCallerInTheTableGetsTheFullCommand) {
  BridgeRun run;
  // With both flags "Y" the run lists the table, then prints the notice and rings three times. The
  // caller is the second pair, and its number 5, not its slot, goes into the command.
  run.Config("Y", "Y", {"SYSOP,1", "DEMO CALLER,5"});
  run.RemoteCaller("DEMO CALLER");
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), std::string(kHeading) +
                               "SYSOP         1\r\n"
                               "DEMO CALLER   5\r\n"
                               "\r\nDOORHOP LOGGING DEMO CALLER AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B2400 /S19200 /O /H /V5\r\n");
  // The door file is opened twice, each time from its start.
  int doorOpens = 0;
  // Counts only the openings of the door file, since the run opens other files as well.
  for (const platform::sim::Call& call : run.machine.dos.CallsOf(Op::kOpen))
    doorOpens += call.path == kDoorPath;
  EXPECT_EQ(doorOpens, 2);
}

TEST(RunSequence, LocalLogOnReadsOnlyTheFirstItemAndGetsTheFixedCommand) {
  BridgeRun run;
  run.Config("Y", "Y", {"DEMO CALLER,5"});
  run.Door("COM0:\r\n");  // nothing else: a local log-on needs nothing else
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), std::string(kHeading) + "DEMO CALLER   5\r\n");  // no notice, no bell
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
  // "@echo off" is 9 bytes, the command 18, and each line end 2: 11 + 20 = 31.
  EXPECT_EQ(run.Batch().size(), 31u);
  int doorReads = 0;
  for (const platform::sim::Call& call : run.machine.dos.CallsOf(Op::kRead))
    doorReads += call.path == kDoorPath;
  // A single read shows that the local branch makes no second pass over the door file.
  EXPECT_EQ(doorReads, 1);
}

TEST(RunSequence, OnlyTheExactPortCOM0MeansALocalLogOn) {
  // The last name begins with the local port's text, so a comparison of the start alone would
  // wrongly take it as local. The table is empty, hence no /V.
  for (const char* port : {"com0:", "COM0", "COM1:", "COM0:STDIO"}) {
    SCOPED_TRACE(port);
    BridgeRun run;
    run.Config("N", "N");
    run.Door(test::DoorSys(port, "9600", "38400", "ANN"));
    EXPECT_EQ(run.Run().status, 0);
    EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B9600 /S38400 /O /H\r\n");
  }
}

TEST(RunSequence, ArgumentsAndTheStartScreenAreLeftAlone) {
  BridgeRun run;
  run.machine.dos.SetStandardOutputRedirected(false);
  run.machine.display.Fill(0, "C:\\BBS>doorhop");
  // The cursor waits below the command line, so the banner has to start in row 1 and leave row 0
  // alone.
  run.machine.display.SetCursor({1, 0});
  run.Config("N", "N");
  run.Door("COM0:\r\n");
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.machine.display.TrimmedRow(0), "C:\\BBS>doorhop");  // nothing cleared
  EXPECT_EQ(run.machine.display.TrimmedRow(1).substr(0, 8), "Support:");
  EXPECT_EQ(run.machine.display.TrimmedRow(5), "Ver 1.0 Date 12-07-1994");
  EXPECT_EQ(run.machine.display.Cursor(), (platform::CellPosition{8, 0}));  // after two empty lines
  EXPECT_EQ(run.machine.keyboard.KeysRead(), 0);
}

TEST(RunSequence, WithoutAConfigurationTheConfigTrapEndsTheRun) {
  BridgeRun run;
  // The earlier file lets the test tell a batch file left untouched from one that was emptied or
  // rewritten.
  run.machine.dos.AddFile(kBatchPath, "old");
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), kConfigTrapLines);
  EXPECT_EQ(run.Batch(), "old");
}

TEST(RunSequence, FailuresBeforeTheBatchFileLeaveItAsItWas) {
  struct Case {
    const char* name;
    std::string door;  // "" for none
  } cases[] = {
      {"no door file", ""},
      {"a door file of fewer than ten items", "COM1:\r\n2400\r\n8\r\n1\r\n19200\r\n"},
      {"an empty door file", " \x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeRun run;
    run.Config("N", "Y");
    // An empty text means that no file is made, so the empty door file is given as a blank and
    // 1Ah, the DOS end-of-text mark.
    if (!c.door.empty()) run.Door(c.door);
    run.machine.dos.AddFile(kBatchPath, "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V7\r\n");
    EXPECT_EQ(run.Run().status, 1);
    EXPECT_EQ(run.Printed(), kDoorTrapLines);  // no notice, no bell before the lines
    EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V7\r\n");
  }
}

}  // namespace
}  // namespace doorhop::bridge
