#include "bridge/failure_path.h"

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using platform::sim::Op;
using test::BridgeRun;
using test::kConfigTrapLines;
using test::kDoorPath;
using test::kDoorTrapLines;

// The screen before the key, on the display.
std::string ScreenText(platform::sim::SimMachine& machine) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    std::string line = machine.display.TrimmedRow(row);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

struct DisplayRun : BridgeRun {
  DisplayRun() {
    machine.dos.SetStandardOutputRedirected(false);
    machine.dos.SetStandardInputConsole();
  }
};

TEST(FailurePath, ConfigTrapWaitsForAKeyWithoutAPromptThenClears) {
  DisplayRun run;
  run.machine.keyboard.Press(0x3B00);  // F1
  run.machine.display.Fill(24, "labels");
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.machine.keyboard.KeysRead(), 1);
  EXPECT_EQ(ScreenText(run.machine), "");  // cleared after the key, bottom row too
  EXPECT_EQ(run.machine.display.Cursor(), (platform::CellPosition{0, 0}));
}

TEST(FailurePath, PathLinesFollowWhatWasPrintedBefore) {
  DisplayRun run;
  run.Config("Y", "N");
  run.Door("");
  // No key ever comes: the screen shows what stood there during the wait.
  EXPECT_TRUE(run.Run().waitedForever);
  std::string screen = ScreenText(run.machine);
  std::string expected =
      "READING FILE OF USERS WITH FAST LOG-ON ACCESS AND THEIR NUMBER\n"
      "Error finding DOOR.SYS.  Be sure Path to that file is on\n"
      "Command line as DRIVE:\\DIRECTORY   Do NOT use a trailing slash.\n"
      "Press any key to continue.\n";
  ASSERT_GE(screen.size(), expected.size());
  EXPECT_EQ(screen.substr(screen.size() - expected.size()), expected);
}

TEST(FailurePath, UsedUpStandardInputEndsAtTheWaitWithoutClearing) {
  BridgeRun run;
  run.machine.dos.SetStandardInputRedirected("");
  run.machine.display.Fill(3, "kept");
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), kConfigTrapLines);
  EXPECT_EQ(run.machine.display.TrimmedRow(3), "kept");
}

// A terminal that hangs up during the wait ends the run as used-up input
// does: status 1, the screen left as it is, and the end of the program
// closes the door file the failure left open and sets break checking back.
TEST(FailurePath, KeyboardInputThatEndsDuringTheWaitEndsWithoutClearing) {
  DisplayRun run;
  run.Config("N", "N");
  run.Door("COM1:\r\n2400\r\n");  // too few items: the door file is open at the failure
  run.machine.keyboard.EndInput();
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_NE(ScreenText(run.machine).find("Press any key to continue.\n"), std::string::npos);
  EXPECT_EQ(run.machine.dos.OpenFileCount(), 0);
}

TEST(FailurePath, EachPhaseFailsThroughItsOwnTrap) {
  struct Case {
    const char* name;
    const char* doorPath;  // as configured
    const char* expected;
  } cases[] = {
      {"a door file that does not exist", "C:\\BBS\\DOOR\\NONE.SYS", kDoorTrapLines},
      {"an empty door-file path", "", kDoorTrapLines},
      {"a door file through a missing directory", "C:\\NOWHERE\\DOOR.SYS", kDoorTrapLines},
      {"a drive that does not exist", "Q:\\DOOR.SYS", kDoorTrapLines},
      {"a bad door-file name", "C:\\BBS\\DOOR\\DOOR+.SYS", kDoorTrapLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeRun run;
    run.ConfigBytes(test::CrLfLines({c.doorPath, "C:\\WWIV", "N", "N"}));
    run.Door("COM0:\r\n");
    EXPECT_EQ(run.Run().status, 1);
    EXPECT_EQ(run.Printed(), c.expected);
    EXPECT_EQ(run.Batch(), "<none>");
  }
}

TEST(FailurePath, WwivDirectoryMissingFailsAfterTheNoticeWithDoorLines) {
  BridgeRun run;
  run.ConfigBytes(test::CrLfLines({kDoorPath, "C:\\NOWWIV", "N", "Y"}));
  run.RemoteCaller("ANN");
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(
      run.Printed(),
      std::string("\r\nDOORHOP LOGGING ANN AT 2400 BAUD ONTO WWIV!\r\n\a\a\a") + kDoorTrapLines);
  EXPECT_FALSE(run.machine.dos.Exists("C:\\NOWWIV"));
}

TEST(FailurePath, WwivDirectoryWithATrailingBackslashFailsForALocalLogOnToo) {
  BridgeRun run;
  run.ConfigBytes(test::CrLfLines({kDoorPath, "C:\\WWIV\\", "N", "Y"}));
  run.Door("COM0:\r\n");
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), kDoorTrapLines);
  EXPECT_EQ(run.Batch(), "<none>");
}

TEST(FailurePath, DiskFullWhileWritingTheBatchFileLeavesItEmpty) {
  BridgeRun run;
  run.Config("N", "N", {"ANN,15"});
  run.RemoteCaller("ANN");
  run.machine.dos.AddFile(test::kBatchPath, "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V1\r\n");
  run.machine.dos.AddFault(
      {.op = Op::kWrite, .nth = 2, .bytesTaken = 30, .path = test::kBatchPath});
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), kDoorTrapLines);
  EXPECT_EQ(run.Batch(), "");  // not removed, and never a partial command
}

TEST(FailurePath, FailureWhileClosingAtTheEndOfAPathIsReportedOnce) {
  BridgeRun run;
  run.Config("N", "N");
  run.Door("COM1:\r\n2400\r\n");  // too few items: the door file is open at the failure
  run.machine.dos.AddFault({.op = Op::kClose,
                            .nth = 2,
                            .refusal = platform::Refusal::kDriveNotReady,
                            .path = kDoorPath});
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), std::string(kDoorTrapLines) +
                               "\r\ndoorhop: close C:\\BBS\\DOOR\\DOOR.SYS: drive not ready\r\n");
  EXPECT_EQ(run.machine.dos.OpenFileCount(), 0);
}

}  // namespace
}  // namespace doorhop::bridge
