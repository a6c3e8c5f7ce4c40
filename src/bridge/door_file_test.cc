#include "bridge/door_file.h"

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using testing::BridgeRun;
using testing::CrLfLines;
using testing::DoorSys;
using testing::kDoorTrapLines;

TEST(DoorFile, ItemsTwoFiveAndTenReachTheNoticeAndTheCommandAsWritten) {
  BridgeRun run;
  run.Config("N", "Y", {"Ann Caller,0012"});
  run.Door(DoorSys("COM1:", "014400", "38400N", "Ann Caller"));
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), "\r\nDOORHOP LOGGING Ann Caller AT 014400 BAUD ONTO WWIV!\r\n\a\a\a");
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B014400 /S38400N /O /H /V0012\r\n");
}

TEST(DoorFile, LinesEndedByLfAloneRunIntoTheNextOne) {
  // A whole door file with LF line ends is one long item: too few items.
  BridgeRun lf;
  lf.Config("N", "N");
  lf.Door("COM1:\n38400\n8\n1\n38400\nY\nN\nY\nY\nAnn\n");
  EXPECT_EQ(lf.Run().status, 1);
  EXPECT_EQ(lf.Printed(), kDoorTrapLines);

  // Mixed line ends, as a hand-edited file has them: line 4 runs into line
  // 5 and line 7 into line 8, so item 5 is what line 6 says.
  BridgeRun mixed;
  mixed.Config("N", "N");
  mixed.Door("COM1:\r\n38400\r\n8\r\n1\n38400\r\nY\r\nN\nY\r\nY\r\nAnn\r\n" +
             CrLfLines({"x", "x", "x", "x", "x", "x", "x"}));
  EXPECT_EQ(mixed.Run().status, 0);
  EXPECT_EQ(mixed.Batch(), "@echo off\r\nBBS.COM /B38400 /SY /O /H\r\n");
}

TEST(DoorFile, ACommaInANameSplitsIt) {
  BridgeRun run;
  run.Config("N", "Y", {"CALLER,3"});
  run.Door(CrLfLines({"COM2:", "2400", "8", "1", "2400", "Y", "N", "Y", "Y", "CALLER, ANN", "x"}));
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), "\r\nDOORHOP LOGGING CALLER AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V3\r\n");
}

TEST(DoorFile, NoticeOffPrintsNothingAndRingsNothing) {
  BridgeRun run;
  run.Config("N", "YES");
  run.RemoteCaller("ANN");
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), "");
}

TEST(DoorFile, LongNameMovesToARowOfItsOwnOnTheDisplay) {
  BridgeRun run;
  run.machine.dos.SetStandardOutputRedirected(false);
  run.Config("N", "Y");
  std::string name(70, 'N');
  run.RemoteCaller(name);
  EXPECT_EQ(run.Run().status, 0);
  // Banner rows 0 to 6, the empty line on row 7, then the notice.
  EXPECT_EQ(run.machine.display.TrimmedRow(8), "DOORHOP LOGGING");
  EXPECT_EQ(run.machine.display.TrimmedRow(9), name + " AT 2400");
  EXPECT_EQ(run.machine.display.TrimmedRow(10), " BAUD ONTO WWIV!");
  EXPECT_EQ(run.machine.dos.ConsoleBells(), 3);
}

TEST(DoorFile, TooFewItemsOrNoneEndInTheDoorTrap) {
  for (const char* door : {"", "\x1a", "COM1:\r\n2400\r\n8\r\n1\r\n2400\r\nY\r\nN\r\nY\r\nY\r\n"}) {
    BridgeRun run;
    run.Config("N", "Y");
    run.Door(door);
    EXPECT_EQ(run.Run().status, 1);
    EXPECT_EQ(run.Printed(), kDoorTrapLines);
  }
}

}  // namespace
}  // namespace doorhop::bridge
