// The Windows build on a console: tmux runs wine in a window of its own,
// and wine's console shows its screen buffer there. The console tool of
// tests/windows/ (CONSOLE.EXE) fills the buffer, puts the cursor, runs
// DOORHOP.EXE on the console and dumps the buffer, the cursor, the input
// mode and the keys still waiting after it; the test types at the window
// and reads it back, as the Linux terminal tests do (tests/terminal_test.cc)
// and as the DOS screen tests read the text screen (tests/dos_screen_test.cc).
// Skips where tmux or wine is missing, or the Windows build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "printed_screen.h"
#include "scratch_dir.h"
#include "texts.h"
#include "tmux_terminal.h"
#include "wine_machine.h"

namespace doorhop::test {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
// How long wine may take to start, the first time with a fresh prefix,
// and to show or end anything on a loaded machine.
constexpr int kStartMs = 30000;
constexpr int kWaitMs = 15000;

// What the console tool's dump holds. Attributes are one character a cell:
// '7' for 07h, 'F' for the fill's 1Fh, '?' for any other.
struct ConsoleDump {
  int status = -1;
  unsigned modeBefore = 0;
  unsigned modeAfter = 0;
  int windowTop = -1;
  int windowBottom = -1;
  int cursorRow = -1;
  int cursorColumn = -1;
  std::string keysLeft;
  std::vector<std::string> rows;
  std::vector<std::string> attributes;
};

bool ParseDump(const std::string& text, ConsoleDump* dump) {
  std::istringstream in(text);
  std::string line;
  int left = 0;
  int right = 0;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "status %d", &dump->status) != 1 ||
      !std::getline(in, line) ||
      std::sscanf(line.c_str(), "mode %x %x", &dump->modeBefore, &dump->modeAfter) != 2 ||
      !std::getline(in, line) ||
      std::sscanf(line.c_str(), "window %d %d %d %d", &left, &dump->windowTop, &right,
                  &dump->windowBottom) != 4 ||
      !std::getline(in, line) ||
      std::sscanf(line.c_str(), "cursor %d %d", &dump->cursorRow, &dump->cursorColumn) != 2 ||
      !std::getline(in, line) || line.rfind("left ", 0) != 0) {
    return false;
  }
  dump->keysLeft = line.substr(5);
  std::string attributes;
  while (std::getline(in, line) && std::getline(in, attributes)) {
    dump->rows.push_back(line);
    std::string cells;
    for (std::size_t i = 0; i + 1 < attributes.size(); i += 2) {
      std::string attribute = attributes.substr(i, 2);
      cells += attribute == "07" ? '7' : attribute == "1F" ? 'F' : '?';
    }
    dump->attributes.push_back(cells);
  }
  return !dump->rows.empty() && dump->windowBottom < static_cast<int>(dump->rows.size());
}

// Buffer row `row` as the tool's fill leaves it.
std::string Marks(int row) { return std::string(kColumns, static_cast<char>('a' + row % 26)); }

std::vector<std::string> MarkedRows(int first, int count) {
  std::vector<std::string> rows;
  for (int row = first; row < first + count; ++row) rows.push_back(Marks(row));
  return rows;
}

// The attributes a run that prints `text` leaves on the filled window, one
// character a cell as in ConsoleDump, reckoned as the text is.
std::vector<std::string> PrintedAttributes(int startRow, std::string text) {
  for (char& c : text) {
    if (c != '\r' && c != '\n') c = '7';
  }
  int cursorRow = 0;
  std::vector<std::string> attributes = PrintedOn(
      std::vector<std::string>(kRows, std::string(kColumns, 'F')), startRow, text, &cursorRow);
  for (std::string& row : attributes) {
    for (char& c : row) {
      if (c == ' ') c = '7';  // a row blanked by the scrolling
    }
  }
  return attributes;
}

std::string TrimmedRight(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The rows as tmux shows them, without their trailing blanks.
std::vector<std::string> AsShown(const std::vector<std::string>& rows) {
  std::vector<std::string> shown;
  for (const std::string& row : rows) shown.push_back(TrimmedRight(row));
  return shown;
}

class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = TmuxMissing(); !missing.empty()) GTEST_SKIP() << missing;
    if (std::string missing = WindowsTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    for (const char* program : {"DOORHOP.EXE", "CONSOLE.EXE"}) {
      std::optional<std::string> bytes = ReadWholeFile(WindowsProgram(program));
      ASSERT_TRUE(bytes.has_value()) << WindowsProgram(program);
      drive.WriteFile(program, *bytes);
    }
  }

  // A local caller's run: it prints the banner, and the table when `pairs`
  // are given with the list flag on, and writes WWIV.BAT.
  void LocalCaller(std::initializer_list<std::string_view> pairs = {}) {
    drive.WriteFile(
        "DOORHOP.CFG",
        CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", pairs.size() ? "Y" : "N", "N"}) + CrLfLines(pairs));
    drive.WriteFile("DOOR.SYS", "COM0:\r\n");
    drive.MakeDirectory("WWIV");
  }

  // Types in `terminal` the command that runs the console tool with
  // `commands` under wine, with the scratch directory as drive C: and
  // standard output as `output` says, and then shows "rc=" and its status.
  // The terminal is cleared first: wine's console takes it to be blank,
  // and leaves what it does not draw itself as it was.
  void Start(Terminal& terminal, const std::string& commands, const std::string& output = "") {
    ProgramOptions wine = UnderWine(ProgramOptions{});
    std::string line = "clear; env -u DISPLAY -u WAYLAND_DISPLAY DOORHOP_DRIVE_C=" +
                       Quote(WindowsPathOf(drive.path()));
    for (const auto& [name, value] : wine.environment) line += " " + name + "=" + Quote(value);
    for (const std::string& word : wine.runner) line += " " + Quote(word);
    terminal.Type(line + " CONSOLE.EXE " + commands + " " + output + "; echo rc=$?");
    terminal.Press("Enter");
  }

  // Waits for the tool's dump, dump.txt.
  ConsoleDump Dumped(Terminal& terminal) {
    ConsoleDump dump;
    terminal.Poll(
        [&] {
          std::optional<std::string> text = ReadWholeFile(drive.At("dump.txt"));
          return text && ParseDump(*text, &dump);
        },
        kStartMs);
    return dump;
  }

  // Waits for the program's screen to show `rows`; the rows shown.
  std::vector<std::string> WaitForRows(Terminal& terminal, const std::vector<std::string>& rows) {
    std::vector<std::string> shown;
    terminal.Poll(
        [&] {
          shown = terminal.Rows();
          return shown == rows;
        },
        kWaitMs);
    return shown;
  }

  ScratchDir drive;
};

// The banner starts where the cursor was, in the cells it covers, with
// attribute 07h; every other cell stays as it was.
TEST_F(WindowsConsoleTest, TheBannerStartsWhereTheCursorWas) {
  LocalCaller();
  Terminal terminal(kColumns, kRows, drive.path());
  Start(terminal, "fill cursor 5 0 run DOORHOP.EXE dump dump.txt pause");
  ConsoleDump dump = Dumped(terminal);
  ASSERT_EQ(dump.status, 0) << terminal.Screen();
  int cursorRow = 0;
  std::vector<std::string> expected = PrintedOn(MarkedRows(0, kRows), 5, BannerBytes(), &cursorRow);
  EXPECT_EQ(WaitForRows(terminal, AsShown(expected)), AsShown(expected));
  EXPECT_EQ(terminal.Cursor(), std::make_pair(cursorRow, 0));
  EXPECT_EQ(dump.attributes, PrintedAttributes(5, BannerBytes()));
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
  terminal.Press("Enter");  // the tool's pause
  EXPECT_EQ(terminal.WaitForRow("rc=", kWaitMs).substr(0, 4), "rc=0") << terminal.Screen();
}

// Printing scrolls rows 1 to 24 and never writes on the bottom row, also
// when it starts there.
TEST_F(WindowsConsoleTest, OutputScrollsTheRowsAboveTheBottomOne) {
  LocalCaller({"ANN,1", "BOB,2", "CAROL,3", "DAVE,4", "EVE,5", "FRANK,6", "GRACE,7", "HEIDI,8",
               "IVAN,9", "JUDY,10"});
  std::string printed =
      BannerBytes() + kHeading +
      CrLfLines({"ANN           1", "BOB           2", "CAROL         3", "DAVE          4",
                 "EVE           5", "FRANK         6", "GRACE         7", "HEIDI         8",
                 "IVAN          9", "JUDY          10"});
  for (int start : {20, kRows - 1}) {
    SCOPED_TRACE("starting on row " + std::to_string(start));
    std::remove(drive.At("dump.txt").c_str());
    Terminal terminal(kColumns, kRows, drive.path());
    Start(terminal,
          "fill cursor " + std::to_string(start) + " 0 run DOORHOP.EXE dump dump.txt pause");
    ConsoleDump dump = Dumped(terminal);
    ASSERT_EQ(dump.status, 0) << terminal.Screen();
    int cursorRow = 0;
    std::vector<std::string> expected = PrintedOn(MarkedRows(0, kRows), start, printed, &cursorRow);
    EXPECT_EQ(WaitForRows(terminal, AsShown(expected)), AsShown(expected));
    EXPECT_EQ(terminal.Rows().back(), Marks(kRows - 1));
    EXPECT_EQ(dump.attributes.at(kRows - 1), std::string(kColumns, 'F'));
    EXPECT_EQ(terminal.Cursor(), std::make_pair(cursorRow, 0));
    terminal.Press("Enter");
    EXPECT_EQ(terminal.WaitForRow("rc=", kWaitMs), "rc=0") << terminal.Screen();
  }
}

// The display is the console's window, not its buffer: in a buffer whose
// window shows rows 20 to 44, the banner starts at the window's row 3, the
// clear blanks the window alone, and the rows above and below it stay as
// they were. (wine's console in tmux shows the buffer's top rows, so only
// the dump can tell.)
TEST_F(WindowsConsoleTest, TheDisplayIsTheWindowNotTheBuffer) {
  constexpr int kTop = 20;
  LocalCaller();
  {
    Terminal terminal(kColumns, kRows, drive.path());
    Start(terminal, "window 20 fill cursor 3 0 run DOORHOP.EXE dump dump.txt");
    ConsoleDump dump = Dumped(terminal);
    ASSERT_EQ(dump.status, 0) << terminal.Screen();
    ASSERT_EQ(dump.windowTop, kTop);
    int cursorRow = 0;
    std::vector<std::string> expected = MarkedRows(0, static_cast<int>(dump.rows.size()));
    std::vector<std::string> window =
        PrintedOn(MarkedRows(kTop, kRows), 3, BannerBytes(), &cursorRow);
    std::copy(window.begin(), window.end(), expected.begin() + kTop);
    EXPECT_EQ(dump.rows, expected);
    EXPECT_EQ(dump.cursorRow, kTop + cursorRow);
    EXPECT_EQ(dump.cursorColumn, 0);
  }
  drive.WriteFile("DOORHOP.CFG", "");  // the configuration's failure path: a key, the clear
  std::remove(drive.At("dump.txt").c_str());
  Terminal terminal(kColumns, kRows, drive.path());
  Start(terminal, "typed window 20 fill run DOORHOP.EXE dump dump.txt");
  ASSERT_TRUE(terminal.WaitFor("Type now.", kStartMs)) << terminal.Screen();
  terminal.Type("x");
  ConsoleDump dump = Dumped(terminal);
  ASSERT_EQ(dump.status, 1) << terminal.Screen();
  std::vector<std::string> expected = MarkedRows(0, static_cast<int>(dump.rows.size()));
  for (int row = kTop; row < kTop + kRows; ++row) {
    expected[static_cast<std::size_t>(row)] = std::string(kColumns, ' ');
  }
  EXPECT_EQ(dump.rows, expected);
  EXPECT_EQ(dump.cursorRow, kTop);
  EXPECT_EQ(dump.cursorColumn, 0);
  EXPECT_EQ(dump.keysLeft, "");
}

// The keys that end the wait, and one it passes over before another ends
// it. Each run ends through the configuration's failure path: the key,
// then the clear, which blanks the whole window and puts the cursor at its
// top left; the console's input mode is set back after the wait.
TEST_F(WindowsConsoleTest, KeysEndTheWaitAndTheWindowIsCleared) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // as tmux names them
  } cases[] = {
      {"a letter", {"a"}},
      {"F1", {"F1"}},
      {"Ctrl-C, which wine signals rather than queues", {"C-c"}},
      {"Esc, which wine sends without its character", {"Escape"}},
      {"Up, which wine sends as the keypad's", {"Up"}},
      {"Alt-Backspace, passed over, then F1", {"M-BSpace", "F1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(drive.At("dump.txt").c_str());
    Terminal terminal(kColumns, kRows, drive.path());
    Start(terminal, "fill run DOORHOP.EXE dump dump.txt");
    ASSERT_TRUE(terminal.WaitFor("Please read the DOCS", kStartMs)) << terminal.Screen();
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
      terminal.Press(c.keys[i]);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_FALSE(ReadWholeFile(drive.At("dump.txt")).has_value()) << "the wait ended";
    }
    terminal.Press(c.keys.back());
    ConsoleDump dump = Dumped(terminal);
    EXPECT_EQ(dump.status, 1) << terminal.Screen();
    EXPECT_EQ(dump.rows, std::vector<std::string>(kRows, std::string(kColumns, ' ')));
    EXPECT_EQ(dump.attributes, std::vector<std::string>(kRows, std::string(kColumns, '7')));
    EXPECT_EQ(dump.cursorRow, 0);
    EXPECT_EQ(dump.cursorColumn, 0);
    EXPECT_EQ(dump.modeAfter, dump.modeBefore);
    EXPECT_EQ(terminal.WaitForRow("rc=", kWaitMs), "rc=1") << terminal.Screen();
  }
}

// Keys typed before the wait wait in the console's input; the wait takes
// the first key and the events before it, and leaves the rest for the
// program that reads the console next, as DOS's keyboard buffer does.
TEST_F(WindowsConsoleTest, TheWaitTakesOneKeyAndLeavesTheRest) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string left;
  } cases[] = {
      {"two letters", {"a", "b"}, "b"},
      {"a function key and a letter", {"F1", "z"}, "z"},
      {"a key the wait passes over, a letter and another", {"M-BSpace", "q", "!"}, "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(drive.At("dump.txt").c_str());
    Terminal terminal(kColumns, kRows, drive.path());
    Start(terminal, "typed run DOORHOP.EXE dump dump.txt");
    ASSERT_TRUE(terminal.WaitFor("Type now.", kStartMs)) << terminal.Screen();
    for (const std::string& key : c.keys) terminal.Press(key);
    ConsoleDump dump = Dumped(terminal);
    EXPECT_EQ(dump.status, 1) << terminal.Screen();
    EXPECT_EQ(dump.keysLeft, c.left);
  }
}

// Every byte of a caller's name shows as its code page 437 glyph, control
// bytes included: none acts on the console, and the cells after the
// notice keep their marks.
TEST_F(WindowsConsoleTest, TheNoticeShowsEveryByteAsItsGlyph) {
  drive.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\NOWWIV", "N", "Y"}));
  drive.WriteFile("DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN \x82\xb0\xdb \x1b[31mRED"));
  Terminal terminal(kColumns, kRows, drive.path());
  Start(terminal, "fill cursor 0 0 run DOORHOP.EXE dump dump.txt");
  ASSERT_TRUE(terminal.WaitFor("Press any key to continue.", kStartMs)) << terminal.Screen();
  // Below the banner, its two empty lines and the notice's own empty line:
  // the notice, 56 cells long.
  std::string notice =
      "DOORHOP LOGGING ANN \u00e9\u2591\u2588 \u2190[31mRED AT 2400 BAUD ONTO WWIV!";
  EXPECT_EQ(terminal.Rows().at(8), notice + Marks(8).substr(56)) << terminal.Screen();
  terminal.Type("q");
  EXPECT_EQ(Dumped(terminal).status, 1) << terminal.Screen();
}

// With standard output redirected, the text goes to it as bytes and the
// console shows none of it; but the wait reads the console's keys, and
// the clear blanks its window.
TEST_F(WindowsConsoleTest, RedirectedOutputStillWaitsForAKeyAndClearsTheWindow) {
  Terminal terminal(kColumns, kRows, drive.path());
  Start(terminal, "typed fill run DOORHOP.EXE dump dump.txt", ">out.txt");
  ASSERT_TRUE(terminal.WaitFor("Type now.", kStartMs)) << terminal.Screen();
  terminal.Type("kq");
  ConsoleDump dump = Dumped(terminal);
  EXPECT_EQ(dump.status, 1) << terminal.Screen();
  EXPECT_EQ(dump.keysLeft, "q");
  EXPECT_EQ(dump.rows, std::vector<std::string>(kRows, std::string(kColumns, ' ')));
  EXPECT_EQ(drive.ReadFile("out.txt"), BannerBytes() + kConfigTrapLines);
}

}  // namespace
}  // namespace doorhop::test
