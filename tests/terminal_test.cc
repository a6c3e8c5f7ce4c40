// The built program on a real terminal: tmux runs a shell, the test types
// at it and reads the screen back. Skips where tmux is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "scratch_dir.h"
#include "texts.h"
#include "tmux_terminal.h"

namespace doorhop::test {
namespace {

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = TmuxMissing(); !missing.empty()) GTEST_SKIP() << missing;
  }
  std::string Command(const std::string& after = "; echo rc=$?") {
    return std::string(DOORHOP_BINARY) + after;
  }
  void StopAndContinueDuringTheWait(const std::string& shell);
  ScratchDir dir;
};

TEST_F(TerminalTest, BannerStartsBelowTheShellAndAKeyClearsTheScreen) {
  Terminal terminal(80, 25, dir.path());
  terminal.Type("clear; echo one; echo two; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  int banner = terminal.RowOf("Support: The Hop Junction BBS");
  EXPECT_EQ(banner, terminal.RowOf("two") + 1);  // nothing was cleared first
  EXPECT_EQ(terminal.RowOf("Error reading or finding DOORHOP Config File"), banner + 7);
  EXPECT_EQ(terminal.RowOf("rc="), -1);  // still waiting
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();
  EXPECT_EQ(terminal.RowOf("rc=1"), 0);  // the screen was cleared
  EXPECT_EQ(terminal.RowOf("Support:"), -1);
  terminal.Type("echo back to normal");  // typed text echoes again
  EXPECT_TRUE(terminal.WaitFor("$ echo back to normal")) << terminal.Screen();
}

TEST_F(TerminalTest, FunctionKeyEndsTheWaitAndCtrlCDoesNotStopTheProgram) {
  Terminal terminal(80, 25, dir.path());
  terminal.Type(Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  terminal.Press("F1");
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();

  terminal.Type("clear; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  terminal.Press("C-c");  // a key like any other: status 1 from the path, not 130
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();
}

TEST_F(TerminalTest, TextAreaScrollsAndTheBottomRowStays) {
  std::string config = CrLfLines({"C:\\NONE.SYS", "C:\\WWIV", "Y", "Y"});
  for (int i = 1; i <= 10; ++i)
    config += "USER " + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  dir.WriteFile("DOORHOP.CFG", config);
  Terminal terminal(100, 30, dir.path());
  terminal.Type("clear; printf '\\033[30;1Hbottom row\\033[20;1H'; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Press any key to continue.")) << terminal.Screen();
  std::vector<std::string> rows = terminal.Rows();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[29], "bottom row");
  EXPECT_EQ(rows[28], "");  // where the cursor waits, after the last line end
  EXPECT_EQ(rows[27], "Press any key to continue.");
  EXPECT_EQ(rows[26], "Command line as DRIVE:\\DIRECTORY   Do NOT use a trailing slash.");
  int heading = terminal.RowOf("READING FILE OF USERS");
  ASSERT_GE(heading, 0);
  EXPECT_EQ(rows[static_cast<std::size_t>(heading) + 1], "USER 1        1");
  EXPECT_EQ(rows[static_cast<std::size_t>(heading) + 10], "USER 10       10");
  terminal.Type("q");
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();
}

TEST_F(TerminalTest, NoticeShowsEveryByteAsItsGlyphAndWraps) {
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\NOWWIV", "N", "Y"}));
  std::string name = "ANN \x82\xb0\xdb \x1b[31mRED";
  dir.WriteFile("DOOR.SYS", DoorSys("COM1:", "2400", "2400", name));
  Terminal terminal(80, 25, dir.path());
  terminal.Type("clear; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Press any key")) << terminal.Screen();
  EXPECT_GE(terminal.RowOf(
                "DOORHOP LOGGING ANN \u00e9\u2591\u2588 \u2190[31mRED AT 2400 BAUD ONTO WWIV!"),
            0)
      << terminal.Screen();
  terminal.Type("q");
  ASSERT_TRUE(terminal.WaitFor("rc=1"));

  std::string longName(70, 'N');
  dir.WriteFile("DOOR.SYS", DoorSys("COM1:", "2400", "2400", longName));
  terminal.Type("clear; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Press any key")) << terminal.Screen();
  int row = terminal.RowOf("DOORHOP LOGGING");
  ASSERT_GE(row, 0) << terminal.Screen();
  std::vector<std::string> rows = terminal.Rows();
  EXPECT_EQ(rows[static_cast<std::size_t>(row) + 1], longName + " AT 2400");
  EXPECT_EQ(rows[static_cast<std::size_t>(row) + 2], " BAUD ONTO WWIV!");
  terminal.Type("q");
  ASSERT_TRUE(terminal.WaitFor("rc=1"));
}

TEST_F(TerminalTest, RedirectedOutputStillWaitsForAKeyAndClearsTheTerminal) {
  Terminal terminal(80, 25, dir.path());
  terminal.Type("clear; echo before; " + Command(" >out.txt; echo rc=$?"));
  terminal.Press("Enter");
  // Nothing is printed on the terminal, but the wait for a key comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(terminal.RowOf("rc="), -1) << terminal.Screen();
  terminal.Type("k");
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();
  EXPECT_EQ(terminal.RowOf("before"), -1);  // the clear acted on the terminal
  EXPECT_EQ(dir.ReadFile("out.txt"), BannerBytes() + kConfigTrapLines);
}

TEST_F(TerminalTest, TerminationDuringTheWaitSetsTheTerminalBack) {
  Terminal terminal(80, 25, dir.path());
  std::string marker = "doorhop-test-marker-" + std::to_string(getpid());
  terminal.Type(Command(" " + marker + "; echo rc=$?"));  // arguments are ignored
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  Shell("pkill -TERM -f '[d]" + marker.substr(1) +
        "'");  // the pattern does not match the shell that runs pkill
  ASSERT_TRUE(terminal.WaitFor("rc=1")) << terminal.Screen();
  terminal.Type("echo echoes again");
  EXPECT_TRUE(terminal.WaitFor("$ echo echoes again")) << terminal.Screen();
}

TEST_F(TerminalTest, SuccessfulRunLeavesTheScreenAsPrinted) {
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "", "N", "N"}));
  dir.WriteFile("DOOR.SYS", "COM0:\r\n");
  Terminal terminal(80, 25, dir.path());
  terminal.Type("clear; " + Command());
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("rc=0")) << terminal.Screen();
  EXPECT_EQ(terminal.RowOf("rc=0"), terminal.RowOf("Ver 1.0 Date 12-07-1994") + 3);
  EXPECT_EQ(dir.ReadFile("WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
}

// Stopped during the wait for a key and continued with fg, the program
// waits in raw mode again: one key that does not echo ends the wait, not a
// line ended by Enter (bash sets its own mode while the program is
// stopped). While it is stopped the shell has its terminal back as it was
// (dash, which leaves the mode alone, takes a terminal in raw mode as ended).
TEST_F(TerminalTest, StoppedAndContinuedItWaitsForOneKeyAgain) {
  for (std::string shell : {"sh", "bash --norc --noprofile"}) {
    SCOPED_TRACE(shell);
    int status = -1;
    Shell("command -v " + shell.substr(0, shell.find(' ')), &status);
    if (status != 0) {
      std::printf("%s is not installed: not run with it\n", shell.c_str());
      continue;
    }
    StopAndContinueDuringTheWait(shell);
  }
}

void TerminalTest::StopAndContinueDuringTheWait(const std::string& shell) {
  Terminal terminal(80, 25, dir.path(), shell);
  std::string marker = "doorhop-test-stop-" + std::to_string(getpid());
  terminal.Type("set -m; clear; " + Command(" " + marker));
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  Shell("pkill -TSTP -f '[d]" + marker.substr(1) + "'");
  ASSERT_TRUE(terminal.WaitFor("Stopped")) << terminal.Screen();
  terminal.Type("echo the shell works");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("$ echo the shell works")) << terminal.Screen();
  EXPECT_TRUE(terminal.WaitFor("\nthe shell works\n")) << terminal.Screen();
  terminal.Type("fg");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor(marker))
      << terminal.Screen();  // the shell names the job it continues
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  terminal.Type("x");
  for (int i = 0; i < 100 && terminal.RowOf("Please read the DOCS") >= 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(terminal.RowOf("Please read the DOCS"), -1) << terminal.Screen();  // cleared: ended
  terminal.Type("echo rc=$?");  // fg's status is the program's
  terminal.Press("Enter");
  EXPECT_TRUE(terminal.WaitFor("\nrc=1\n")) << terminal.Screen();
}

// Put in the background while it waits for a key (stopped, then bg), the
// program waits on without reading the terminal, which would stop it, and
// a termination still ends it: setting the terminal back from the
// background must not stop it either.
TEST_F(TerminalTest, PutInTheBackgroundDuringTheWaitATerminationStillEndsIt) {
  Terminal terminal(80, 25, dir.path());
  std::string marker = "doorhop-test-bg-" + std::to_string(getpid());
  terminal.Type("set -m; clear; " + Command(" " + marker));
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("Please read the DOCS")) << terminal.Screen();
  std::string pattern = "'[d]" + marker.substr(1) + "'";
  Shell("pkill -TSTP -f " + pattern);
  ASSERT_TRUE(terminal.WaitFor("Stopped")) << terminal.Screen();
  terminal.Type("bg; wait %1; echo rc=$?");
  terminal.Press("Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(terminal.WaitFor("\nrc=", 0)) << terminal.Screen();  // still waiting, not stopped
  Shell("pkill -TERM -f " + pattern);
  EXPECT_EQ(terminal.WaitForRow("rc="), "rc=1")
      << terminal.Screen();  // not 150: stopped by SIGTTOU
}

// Started in the background of an interactive shell with job control, the
// program must not be stopped by its first use of the terminal (it could
// not be ended then): the terminal counts as none, nothing is shown, and
// the wait for a key ends the program as when there is no terminal.
TEST_F(TerminalTest, InTheBackgroundItNeitherStopsNorUsesTheTerminal) {
  Terminal terminal(80, 25, dir.path());
  terminal.Type("set -m; clear; " + Command(" & wait $!; echo rc=$?"));
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForRow("rc="), "rc=1")
      << terminal.Screen();  // not 150: stopped by SIGTTOU
  EXPECT_EQ(terminal.RowOf("Support:"), -1) << terminal.Screen();

  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "", "N", "N"}));
  dir.WriteFile("DOOR.SYS", "COM0:\r\n");
  terminal.Type("clear; " + Command(" & wait $!; echo local=$?"));
  terminal.Press("Enter");
  ASSERT_EQ(terminal.WaitForRow("local="), "local=0") << terminal.Screen();
  EXPECT_EQ(dir.ReadFile("WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
  terminal.Type("echo echoes as before");
  EXPECT_TRUE(terminal.WaitFor("$ echo echoes as before")) << terminal.Screen();

  // Where the terminal stops background jobs that write to it, the bells
  // of the notice must not stop the program either.
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "", "N", "Y"}));
  dir.WriteFile("DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
  terminal.Type("clear; stty tostop; " + Command(" & wait $!; echo bells=$?; stty -tostop"));
  terminal.Press("Enter");
  ASSERT_EQ(terminal.WaitForRow("bells="), "bells=0") << terminal.Screen();
  EXPECT_EQ(dir.ReadFile("WWIV.BAT"), "@echo off\r\nBBS.COM /B2400 /S2400 /O /H\r\n");
}

}  // namespace
}  // namespace doorhop::test
