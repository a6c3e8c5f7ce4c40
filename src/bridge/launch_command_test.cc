/*
 * Builds fast log-on tables and caller records by hand and checks the launch command that comes
 * back for them. Table fills slots in the order configuration pairs would, and Remote runs one
 * build on a simulated machine and turns a failure into the text "FAIL", so accepted and refused
 * input can be compared in the same way. Tests that need a name that is not a whole line, a fault
 * in the machine or the failure's message set up the program and the door record themselves.
 */
#include "bridge/launch_command.h"

#include <gtest/gtest.h>

#include "failure_catcher.h"

namespace doorhop::bridge {
namespace {

using test::Failed;
using test::ProgramOnSim;

// Slot 0 stays empty because nextSlot starts at 1: two entries go to slots 1 and 2 and leave
// nextSlot at 3. Pass at most ten, since the last slot is number 10 and the count is not checked
// here.
FastLogonTable Table(std::initializer_list<FastLogonEntry> entries) {
  FastLogonTable table;
  for (const FastLogonEntry& entry : entries) {
    table.slots[static_cast<std::size_t>(table.nextSlot++)] = entry;
  }
  return table;
}

// The command for a caller whose name was the whole of its line, or "FAIL".
std::string Remote(const FastLogonTable& table, std::string_view name,
                   std::string_view connectRate = "2400", std::string_view portRate = "2400") {
  ProgramOnSim sim;
  DoorInfo door{"COM1:", std::string(connectRate), std::string(portRate), std::string(name),
                /*userNameIsWholeLine=*/true};
  // A failure of the program under test arrives as the exception Failed, so the build either
  // returns a command or ends here.
  try {
    return BuildRemoteCommand(*sim.program, table, door);
  } catch (const Failed&) {
    return "FAIL";
  }
}

TEST(LaunchCommand, LocalLogOnGetsTheFixedCommand) {
  EXPECT_EQ(BuildLocalCommand(), "BBS.COM /O  /M /V1");
}

TEST(LaunchCommand, RemoteCallerIsLookedUpExactly) {
  // Fills slots 1 to 3 and leaves nextSlot at 4. The two entries of one name carry different
  // numbers, so the result tells which slot was taken.
  FastLogonTable table = Table({{"ANN CALLER", "5"}, {"BOB", ""}, {"ANN CALLER", "9"}});
  FastLogonTable full;
  for (int i = 1; i <= 10; ++i)
    full.slots[static_cast<std::size_t>(i)] = {"U" + std::to_string(i), "1"};
  // With nextSlot at 11 the search for an unknown name also asks for slot 11, one past the array,
  // which has to count as an empty name.
  full.nextSlot = 11;
  FastLogonTable empty;
  // The search goes one slot past the last filled one.
  FastLogonTable onePast = Table({{"ANN", "5"}});
  // Stored without moving nextSlot on: it stays 2 and slot 2 holds ZED, within reach of the
  // search.
  onePast.slots[static_cast<std::size_t>(onePast.nextSlot)] = {"ZED", "7"};
  struct Case {
    const char* name;
    const FastLogonTable* table;
    std::string caller;
    std::string expected;
  } cases[] = {
      {"found", &table, "ANN CALLER", "BBS.COM /B2400 /S2400 /O /H /V5"},
      {"two slots of the same name: the lower", &table, "ANN CALLER",
       "BBS.COM /B2400 /S2400 /O /H /V5"},
      {"not found", &table, "CAROL", "BBS.COM /B2400 /S2400 /O /H"},
      {"case differs", &table, "Ann Caller", "BBS.COM /B2400 /S2400 /O /H"},
      {"blanks differ", &table, "ANN  CALLER", "BBS.COM /B2400 /S2400 /O /H"},
      {"an empty user number", &table, "BOB", "BBS.COM /B2400 /S2400 /O /H /V"},
      {"an empty name matches slot 0", &table, "", "BBS.COM /B2400 /S2400 /O /H /V"},
      {"an empty table", &empty, "ANN", "BBS.COM /B2400 /S2400 /O /H"},
      {"ten pairs, caller not found", &full, "NOBODY", "BBS.COM /B2400 /S2400 /O /H"},
      {"ten pairs, the last found", &full, "U10", "BBS.COM /B2400 /S2400 /O /H /V1"},
      {"a name in the slot after the last filled one", &onePast, "ZED",
       "BBS.COM /B2400 /S2400 /O /H /V7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Remote(*c.table, c.caller), c.expected);
  }
}

TEST(LaunchCommand, ANameThatIsNotAWholeLineIsNotLookedUp) {
  ProgramOnSim sim;
  FastLogonTable table = Table({{"ANN", "5"}});
  // Slot 0 holds the empty name: not even that one matches.
  for (const char* name : {"ANN", ""}) {
    SCOPED_TRACE(name);
    // Only the flag differs from what Remote passes, so it alone accounts for the missing /V.
    DoorInfo door{"COM1:", "2400", "2400", name, /*userNameIsWholeLine=*/false};
    EXPECT_EQ(BuildRemoteCommand(*sim.program, table, door), "BBS.COM /B2400 /S2400 /O /H");
  }
}

TEST(LaunchCommand, RatesAndNumbersPassExactlyAsWritten) {
  // Leading zeros, letters and punctuation must survive, because rates and user numbers are text
  // and are never converted.
  FastLogonTable table = Table({{"ANN", "007x"}});
  EXPECT_EQ(Remote(table, "ANN", "0300", "14.4K-N81"), "BBS.COM /B0300 /S14.4K-N81 /O /H /V007x");
}

TEST(LaunchCommand, RefusesBytesThatWouldChangeWhatTheBatchLineDoes) {
  FastLogonTable table = Table({{"ANN", "5"}});
  // The single 00h byte needs its explicit length: read as a C string it would be an empty value,
  // and an empty value passes the check.
  const std::string unsafeValues[] = {"2400\r\ndel *.*",
                                      "2400|x",
                                      "24<00",
                                      "24>00",
                                      "24&x",
                                      "24^",
                                      "%PATH%",
                                      std::string("24\x1a", 3),
                                      std::string("\x00", 1),
                                      "24\x7f",
                                      "38400 /V1",  // another switch
                                      "38400/V1",
                                      "38400 N"};
  for (const std::string& unsafe : unsafeValues) {
    SCOPED_TRACE(unsafe);
    // Each value is tried in all three places, with harmless text in the other two, so a missing
    // check on any one of them shows.
    EXPECT_EQ(Remote(table, "ANN", unsafe, "2400"), "FAIL");
    EXPECT_EQ(Remote(table, "ANN", "2400", unsafe), "FAIL");
    EXPECT_EQ(Remote(Table({{"ANN", unsafe}}), "ANN"), "FAIL");
  }
  // A number that is never used is never checked.
  EXPECT_EQ(Remote(Table({{"BOB", "1|x"}}), "ANN"), "BBS.COM /B2400 /S2400 /O /H");
}

TEST(LaunchCommand, ACommandOverTheLengthLimitFails) {
  FastLogonTable table = Table({{"ANN", "5"}});
  // "BBS.COM /B" + rate + " /S" + "1" + " /O /H" + " /V" + "5" is 24 bytes besides the rate.
  std::string rate(kMaxCommandLength - 24, '9');
  // The rate has 32743 nines, and 32743 + 24 is exactly 32767. That length is still accepted; one
  // more nine is refused.
  EXPECT_EQ(Remote(table, "ANN", rate, "1").size(), kMaxCommandLength);
  EXPECT_EQ(Remote(table, "ANN", rate + "9", "1"), "FAIL");
}

TEST(LaunchCommand, ACommandWhoseMemoryIsRefusedFails) {
  ProgramOnSim sim;
  sim.machine.dos.AddFault({.op = platform::sim::Op::kMemory, .nth = 1, .persistent = true});
  DoorInfo door{"COM1:", "2400", "19200", "ANN", /*userNameIsWholeLine=*/true};
  try {
    BuildRemoteCommand(*sim.program, Table({{"ANN", "5"}}), door);
    // Without this line a build that succeeded would let the test pass with nothing checked.
    ADD_FAILURE() << "a command built without its memory";
  } catch (const Failed& failed) {
    EXPECT_EQ(failed.what, "out of memory for the WWIV command");
  }
}

}  // namespace
}  // namespace doorhop::bridge
