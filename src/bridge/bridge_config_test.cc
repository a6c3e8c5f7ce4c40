/*
 * Checks the yes flag directly, and the configuration reader by the exit status and exact output
 * of whole runs. Each run gets its own configuration, from flags and pairs or as raw bytes where
 * line ends matter, and a failed read must show the configuration trap after whatever was already
 * listed.
 */
#include "bridge/bridge_config.h"

#include "bridge_fixture.h"

namespace doorhop::bridge {
namespace {

using test::BridgeRun;
using test::CrLfLines;
using test::kConfigTrapLines;
using test::kDoorPath;
using test::kHeading;

TEST(IsYesFlag, OnlyOneLetterYSwitchesAFlagOn) {
  EXPECT_TRUE(IsYesFlag("Y"));
  EXPECT_TRUE(IsYesFlag("y"));
  // The match is exact: a longer word, a blank on either side or an empty flag counts as off.
  for (const char* off : {"", "N", "YES", "Yes", "y ", " Y", "1", "T"}) {
    EXPECT_FALSE(IsYesFlag(off)) << '"' << off << '"';
  }
}

// The configuration is read through the whole program; a local door file
// ends the run right after it.
struct ConfigRun : BridgeRun {
  ConfigRun() { Door("COM0:\r\n"); }
};

TEST(BridgeConfig, FourItemsGiveAnEmptyTable) {
  ConfigRun run;
  run.Config("Y", "N");
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), kHeading);
}

TEST(BridgeConfig, FlagsOtherThanYLeaveTheListingOff) {
  for (const char* flag : {"N", "YES", ""}) {
    SCOPED_TRACE(flag);
    ConfigRun run;
    run.Config(flag, "N", {"ANN,1"});
    EXPECT_EQ(run.Run().status, 0);
    EXPECT_EQ(run.Printed(), "");
  }
  ConfigRun lower;
  lower.Config("y", "N", {"ANN,1"});
  EXPECT_EQ(lower.Run().status, 0);
  EXPECT_EQ(lower.Printed(), std::string(kHeading) + "ANN           1\r\n");
}

TEST(BridgeConfig, ListingPadsNamesToTheNextZone) {
  ConfigRun run;
  // Zones are 14 columns wide. Thirteen bytes leave one blank before the number; fourteen fill the
  // zone, so the number moves on to column 28, counted from 0. After 56 bytes the next stop would
  // be 70, and a line end comes instead.
  run.Config("Y", "N",
             {"THIRTEEN BYTE,1", "FOURTEEN BYTES,22",
              "A NAME OF 56 BYTES " + std::string(37, '.') + ",3"});
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), std::string(kHeading) +
                               "THIRTEEN BYTE 1\r\n"
                               "FOURTEEN BYTES              22\r\n"
                               "A NAME OF 56 BYTES " +
                               std::string(37, '.') + "\r\n3\r\n");
}

TEST(BridgeConfig, PairsMayStandOnTwoLinesAndEmptyLinesShiftThem) {
  ConfigRun twoLines;
  twoLines.ConfigBytes(CrLfLines({kDoorPath, "C:\\WWIV", "Y", "N", "ANN", "7", "BOB,8"}));
  EXPECT_EQ(twoLines.Run().status, 0);
  EXPECT_EQ(twoLines.Printed(), std::string(kHeading) + "ANN           7\r\nBOB           8\r\n");

  ConfigRun shifted;
  // The empty line is read as a name and BOB becomes its number, hence the 14 blanks before BOB.
  // Then 8 is taken as a name, and its missing number ends the run before that entry is listed.
  shifted.ConfigBytes(CrLfLines({kDoorPath, "C:\\WWIV", "Y", "N", "ANN,7", "", "BOB,8"}));
  EXPECT_EQ(shifted.Run().status, 1);
  EXPECT_EQ(shifted.Printed(), std::string(kHeading) +
                                   "ANN           7\r\n"
                                   "              BOB\r\n" +
                                   kConfigTrapLines);
}

TEST(BridgeConfig, EndingsAfterTheLastPair) {
  struct Case {
    const char* name;
    const char* tail;
    int status;
  } cases[] = {
      {"one line end", "ANN,7\r\n", 0},
      {"no line end", "ANN,7", 0},
      {"a Ctrl-Z", "ANN,7\r\n\x1a", 0},
      {"an empty line: its name has no number", "ANN,7\r\n\r\n", 1},
      {"a name without a number", "ANN,7\r\nBOB\r\n", 1},
  };
  // Listing is off, so a failing case prints the trap lines alone. An empty last line fails
  // because its line end is still input: AtEnd is false, and a pair is begun.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRun run;
    run.ConfigBytes(CrLfLines({kDoorPath, "C:\\WWIV", "N", "N"}) + c.tail);
    EXPECT_EQ(run.Run().status, c.status);
    EXPECT_EQ(run.Printed(), c.status == 0 ? "" : kConfigTrapLines);
  }
}

// The heading goes out before item 4 is read, so it precedes the trap.
TEST(BridgeConfig, FileEndingAfterItemThreeShowsTheHeadingThenTheConfigTrap) {
  ConfigRun run;
  run.ConfigBytes(CrLfLines({kDoorPath, "C:\\WWIV", "Y"}));
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), std::string(kHeading) + kConfigTrapLines);
}

TEST(BridgeConfig, PairsAfterTheTenthAreNeitherStoredNorRead) {
  ConfigRun run;
  std::string bytes = CrLfLines({kDoorPath, "C:\\WWIV", "Y", "N"});
  std::string listing = kHeading;
  for (int i = 1; i <= 10; ++i) {
    std::string name = "USER" + std::to_string(i);
    bytes += name + "," + std::to_string(i) + "\r\n";
    listing += name + std::string(14 - name.size(), ' ') + std::to_string(i) + "\r\n";
  }
  // The eleventh pair is well formed and would show in the listing if stored; the line after it
  // has no number.
  bytes += "ELEVENTH,11\r\nA NAME WITHOUT A NUMBER\r\n";  // would fail if it were read
  run.ConfigBytes(bytes);
  EXPECT_EQ(run.Run().status, 0);
  EXPECT_EQ(run.Printed(), listing);
}

TEST(BridgeConfig, EachEntryIsListedAsSoonAsItIsRead) {
  // A read refused after the first pair: the first entry is on the screen.
  ConfigRun run;
  std::string bytes = CrLfLines({kDoorPath, "C:\\WWIV", "Y", "N", "ANN,1"});
  // Blanks fill the first 512-byte block, so ANN's pair needs one read and BOB's needs the second,
  // which is refused.
  bytes.resize(512, ' ');
  bytes += "\r\nBOB,2\r\n";
  run.ConfigBytes(bytes);
  run.machine.dos.AddFault({.op = platform::sim::Op::kRead,
                            .nth = 2,
                            .refusal = platform::Refusal::kReadFault,
                            .path = test::kConfigPath});
  EXPECT_EQ(run.Run().status, 1);
  EXPECT_EQ(run.Printed(), std::string(kHeading) + "ANN           1\r\n" + kConfigTrapLines);
}

}  // namespace
}  // namespace doorhop::bridge
