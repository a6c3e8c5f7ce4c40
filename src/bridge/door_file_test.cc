#include "bridge/door_file.h"

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using platform::LineEnds;
using test::BridgeRun;
using test::CrLfLines;
using test::DoorSys;
using test::kDoorTrapLines;
using test::WithLfEnds;

std::string RuleName(LineEnds lineEnds) {
  return lineEnds == LineEnds::kCr ? ", CR rule" : ", CR-or-LF rule";
}

TEST(DoorFile, ItemsTwoFiveAndTenReachTheNoticeAndTheCommandAsWritten) {
  BridgeRun run;
  run.Config("N", "Y", {"Ann Caller,0012"});
  run.Door(DoorSys("COM1:", "014400", "38400N", "Ann Caller"));
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), "\r\nDOORHOP LOGGING Ann Caller AT 014400 BAUD ONTO WWIV!\r\n\a\a\a");
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B014400 /S38400N /O /H /V0012\r\n");
}

TEST(DoorFile, AnLfEndsALineOnlyUnderTheCrOrLfRule) {
  // Under the CR rule a whole door file with LF line ends is one long item:
  // too few items.
  std::string lfOnly = WithLfEnds(DoorSys("COM1:", "38400", "38400", "Ann"));
  // Mixed line ends, as a hand-edited file has them: under the CR rule line
  // 4 runs into line 5 and line 7 into line 8, so item 5 is what line 6
  // says and item 10 what line 12 says.
  std::string mixed = "COM1:\r\n38400\r\n8\r\n1\n38400\r\nY\r\nN\nY\r\nY\r\nAnn\r\n" +
                      CrLfLines({"x", "x", "x", "x", "x", "x", "x"});
  struct Case {
    const char* name;
    std::string door;
    LineEnds lineEnds;
    int status;
    const char* batch;
  } cases[] = {
      {"LF only, CR rule", lfOnly, LineEnds::kCr, 1, "<none>"},
      {"LF only, CR-or-LF rule", lfOnly, LineEnds::kCrOrLf, 0,
       "@echo off\r\nBBS.COM /B38400 /S38400 /O /H /V5\r\n"},
      {"mixed, CR rule", mixed, LineEnds::kCr, 0, "@echo off\r\nBBS.COM /B38400 /SY /O /H\r\n"},
      // Lines ended otherwise than the first are no whole lines: no fast
      // log-on.
      {"mixed, CR-or-LF rule", mixed, LineEnds::kCrOrLf, 0,
       "@echo off\r\nBBS.COM /B38400 /S38400 /O /H\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeRun run;
    run.machine.lineEnds = c.lineEnds;
    run.Config("N", "N", {"Ann,5"});
    run.Door(c.door);
    EXPECT_EQ(run.Run().status, c.status);
    EXPECT_EQ(run.Printed(), c.status == 0 ? "" : kDoorTrapLines);
    EXPECT_EQ(run.Batch(), c.batch);
  }
}

TEST(DoorFile, ACommaInANameSplitsIt) {
  BridgeRun run;
  run.Config("N", "Y", {"CALLER,3"});
  run.Door(CrLfLines({"COM2:", "2400", "8", "1", "2400", "Y", "N", "Y", "Y", "CALLER, ANN", "x"}));
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), "\r\nDOORHOP LOGGING CALLER AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
  // The part before the comma is not the whole line: it is not looked up.
  EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B2400 /S2400 /O /H\r\n");
}

// Callers choose their names: one that reads as the sysop's only once the
// door file's syntax has cut, unquoted or trimmed it, or once lines have
// been split or joined before it, must not log on as the sysop. These
// files hold no LF alone: both rules read them alike.
TEST(DoorFile, OnlyANameThatIsAllOfLineTenGetsFastLogOn) {
  using namespace std::string_literals;
  std::string lines1To8 = CrLfLines({"COM1:", "2400", "8", "1", "19200", "Y", "N", "Y"});
  std::string lines1To9 = lines1To8 + "Y\r\n";
  // The door file with this line 10, and a line more after it.
  auto door = [&](std::string_view line10) {
    return lines1To9 + std::string(line10) + "\r\nHokksund\r\n";
  };
  std::string commaOnLine3 =
      CrLfLines({"COM1:", "2400", "8,1", "19200", "Y", "N", "Y", "Y", "SYSOP OF HOPS", "ANN"});
  struct Case {
    const char* name;
    std::string door;
    const char* nameInNotice;
    const char* logOn;  // what the command ends in after "/O /H"
  } cases[] = {
      {"the sysop", door("SYSOP OF HOPS"), "SYSOP OF HOPS", " /V1"},
      {"the sysop, line 10 last in the file", lines1To9 + "SYSOP OF HOPS", "SYSOP OF HOPS", " /V1"},
      {"the sysop, lines ended by CR alone",
       "COM1:\r2400\r8\r1\r19200\rY\rN\rY\rY\rSYSOP OF HOPS\r", "SYSOP OF HOPS", " /V1"},
      {"an empty name matches slot 0", door(""), "", " /V"},
      {"a comma", door("SYSOP OF HOPS, JR"), "SYSOP OF HOPS", ""},
      {"quotes", door("\"SYSOP OF HOPS\" THE SECOND"), "SYSOP OF HOPS", ""},
      {"a blank behind", door("SYSOP OF HOPS "), "SYSOP OF HOPS", ""},
      {"a blank in front", door(" SYSOP OF HOPS"), "SYSOP OF HOPS", ""},
      {"a tab in front", door("\tSYSOP OF HOPS"), "SYSOP OF HOPS", ""},
      {"blanks only", door("   "), "", ""},
      {"a NUL inside", door("SYSOP OF \0HOPS"s), "SYSOP OF HOPS", ""},
      {"a Ctrl-Z after the name", door("SYSOP OF HOPS\x1a JR"), "SYSOP OF HOPS", ""},
      {"a comma on line 3: line 9 is item 10", commaOnLine3, "SYSOP OF HOPS", ""},
  };
  for (LineEnds lineEnds : {LineEnds::kCr, LineEnds::kCrOrLf}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + RuleName(lineEnds));
      BridgeRun run;
      run.machine.lineEnds = lineEnds;
      run.Config("N", "Y", {"SYSOP OF HOPS,1", "ANN,2"});
      run.Door(c.door);
      EXPECT_EQ(run.Run().status, 0);
      EXPECT_EQ(run.Printed(),
                "\r\nDOORHOP LOGGING "s + c.nameInNotice + " AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
      EXPECT_EQ(run.Batch(), "@echo off\r\nBBS.COM /B2400 /S19200 /O /H"s + c.logOn + "\r\n");
    }
  }
}

// A line end of another form than the file's own (an LF alone, or LF CR,
// in a file of CR LF lines) ends an item under the CR-or-LF rule, but the
// line it ends is no whole line: a caller who slips an LF into a name
// must not log on as the name before it. Under the CR rule the next line
// runs into such a line. A file whose lines all end in LF is read line by
// line, and its line 10 is whole.
TEST(DoorFile, ALineTenIsWholeOnlyWhenItEndsAsTheFilesLinesDo) {
  using namespace std::string_literals;
  std::string lines1To8 = CrLfLines({"COM1:", "2400", "8", "1", "19200", "Y", "N", "Y"});
  std::string lines1To9 = lines1To8 + "Y\r\n";
  struct Under {
    const char* nameInNotice;
    const char* logOn;  // what the command ends in after "/O /H"
  };
  struct Case {
    const char* name;
    std::string door;
    Under cr;
    Under crOrLf;
  } cases[] = {
      {"line 10 ended by LF",
       lines1To9 + "SYSOP OF HOPS\nHokksund\r\n",
       {"SYSOP OF HOPSHokksund", ""},
       {"SYSOP OF HOPS", ""}},
      {"line 10 ended by LF CR",
       lines1To9 + "SYSOP OF HOPS\n\rHokksund\r\n",
       {"SYSOP OF HOPSHokksund", ""},
       {"SYSOP OF HOPS", ""}},
      {"line 10 ended by LF, last in the file",
       lines1To9 + "SYSOP OF HOPS\n",
       {"SYSOP OF HOPS", ""},
       {"SYSOP OF HOPS", ""}},
      {"a blank behind the name, then LF",
       lines1To9 + "SYSOP OF HOPS \nHokksund\r\n",
       {"SYSOP OF HOPS Hokksund", ""},
       {"SYSOP OF HOPS", ""}},
      {"line 9 ended by LF",
       lines1To8 + "Y\nJR\r\nSYSOP OF HOPS\r\n",
       {"SYSOP OF HOPS", ""},
       {"JR", ""}},
      // Under the CR rule a file of LF lines is one item: too few
      // (AnLfEndsALineOnlyUnderTheCrOrLfRule).
      {"every line ended by LF",
       WithLfEnds(lines1To9 + "SYSOP OF HOPS\r\nHokksund\r\n"),
       {nullptr, nullptr},
       {"SYSOP OF HOPS", " /V1"}},
      {"a CR in line 10 of a file of LF lines",
       WithLfEnds(lines1To9) + "SYSOP OF HOPS\rHokksund\n",
       {nullptr, nullptr},
       {"SYSOP OF HOPS", ""}},
  };
  for (const Case& c : cases) {
    for (LineEnds lineEnds : {LineEnds::kCr, LineEnds::kCrOrLf}) {
      const Under& expected = lineEnds == LineEnds::kCr ? c.cr : c.crOrLf;
      if (expected.nameInNotice == nullptr) continue;
      SCOPED_TRACE(std::string(c.name) + RuleName(lineEnds));
      BridgeRun run;
      run.machine.lineEnds = lineEnds;
      run.Config("N", "Y", {"SYSOP OF HOPS,1"});
      run.Door(c.door);
      EXPECT_EQ(run.Run().status, 0);
      EXPECT_EQ(run.Printed(), "\r\nDOORHOP LOGGING "s + expected.nameInNotice +
                                   " AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
      EXPECT_EQ(run.Batch(),
                "@echo off\r\nBBS.COM /B2400 /S19200 /O /H"s + expected.logOn + "\r\n");
    }
  }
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
