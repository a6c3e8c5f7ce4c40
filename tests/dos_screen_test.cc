// What only DOS has: the text screen in video memory and the BIOS
// keyboard buffer. The DOS build runs in DOSBox with standard input and
// output the console; tests/dos/screen.asm fills the screen and places the
// cursor before the run and dumps video memory, the cursor and the keys
// left in the BIOS buffer after it; tests/dos/keys.asm types keys before
// the run (INT 16h 05h). Skips where DOSBox, NASM or the DOS build is
// missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos_machine.h"
#include "printed_screen.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::test {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kVgaRows = 50;

// What screen.asm's dump holds.
struct Screen {
  int columns = 0;
  int rows = 0;
  int cursorRow = -1;
  int cursorColumn = -1;
  std::vector<std::uint16_t> cells;
  std::vector<std::uint16_t> keysLeft;
  bool breakChecking = false;

  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < columns; ++column) {
      text += static_cast<char>(cells[static_cast<std::size_t>(row * columns + column)] & 0xFF);
    }
    return text;
  }
  // Every cell light grey on black.
  bool AllAttributes07() const {
    for (std::uint16_t cell : cells) {
      if ((cell >> 8) != 0x07) return false;
    }
    return true;
  }
};

bool ParseScreen(const std::string& bytes, Screen* screen) {
  if (bytes.size() < 5) return false;
  auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  auto word = [&byte](std::size_t i) {
    return static_cast<std::uint16_t>(byte(i) | byte(i + 1) << 8);
  };
  screen->columns = byte(0);
  screen->rows = byte(1);
  screen->cursorRow = byte(2);
  screen->cursorColumn = byte(3);
  std::size_t cellBytes = static_cast<std::size_t>(screen->columns * screen->rows * 2);
  if (bytes.size() < 4 + cellBytes + 1) return false;
  for (std::size_t i = 0; i < cellBytes; i += 2) screen->cells.push_back(word(4 + i));
  std::size_t keys = byte(4 + cellBytes);
  if (bytes.size() != 4 + cellBytes + 1 + keys * 2 + 1) return false;
  for (std::size_t k = 0; k < keys; ++k) screen->keysLeft.push_back(word(5 + cellBytes + 2 * k));
  screen->breakChecking = byte(bytes.size() - 1) != 0;
  return true;
}

// The rows screen.asm's fill leaves: row r all of the letter 'a' + r.
std::string Marks(int row) { return std::string(kColumns, static_cast<char>('a' + row)); }

// The filled screen of `height` rows after a run that prints `text`
// (printed_screen.h).
std::vector<std::string> PrintedOnMarks(int startRow, std::string_view text, int* cursorRow,
                                        int height = kRows) {
  std::vector<std::string> rows;
  for (int row = 0; row < height; ++row) rows.push_back(Marks(row));
  return PrintedOn(std::move(rows), startRow, text, cursorRow);
}

class DosScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = DosTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(CopyDosProgram(tools.path()));
    ASSERT_TRUE(CopyDosTool("SCREEN.COM", tools.At("SCREEN.COM")));
    ASSERT_TRUE(CopyDosTool("KEYS.COM", tools.At("KEYS.COM")));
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

  // Fills the screen (set to 80 x 50 first with `fiftyRows`), puts the
  // cursor at `row`, column 0, types `keys`, runs the program on the
  // console (with DOS's break checking on when `breakOn`) and dumps the
  // screen.
  Screen Run(int row, const std::string& keys = "", bool fiftyRows = false, bool breakOn = false) {
    DosBox dos;
    dos.Mount('C', drive.path());
    dos.Mount('T', tools.path());
    char at[16];
    std::snprintf(at, sizeof at, "%02X 00", row);
    std::vector<std::string> commands = {"C:", "CLS"};
    if (fiftyRows) commands.push_back("T:\\SCREEN R");
    commands.insert(commands.end(), {"T:\\SCREEN F", std::string("T:\\SCREEN C ") + at});
    if (!keys.empty()) commands.push_back("T:\\KEYS " + keys);
    if (breakOn) commands.push_back("T:\\SCREEN B");
    for (const std::string& line : RunAndKeepStatus("T:\\DOORHOP.EXE")) commands.push_back(line);
    commands.insert(commands.end(), {"T:", "T:\\SCREEN D"});
    std::string log;
    EXPECT_TRUE(dos.Run(commands, &log)) << log;
    Screen screen;
    EXPECT_TRUE(ParseScreen(tools.ReadFile("SCREEN.DMP"), &screen)) << log;
    status = StatusKept(tools);
    return screen;
  }

  ScratchDir drive;
  ScratchDir tools;
  int status = -1;
};

TEST_F(DosScreenTest, TheBannerStartsWhereTheCursorWas) {
  LocalCaller();
  Screen screen = Run(5);
  ASSERT_EQ(screen.columns, kColumns);
  ASSERT_EQ(screen.rows, kRows);
  int cursorRow = 0;
  std::vector<std::string> expected = PrintedOnMarks(5, BannerBytes(), &cursorRow);
  for (int row = 0; row < kRows; ++row)
    EXPECT_EQ(screen.Row(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  EXPECT_EQ(screen.cursorRow, cursorRow);
  EXPECT_EQ(screen.cursorColumn, 0);
  EXPECT_TRUE(screen.AllAttributes07());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
}

// Printing scrolls rows 1 to 24 and never writes on the bottom row, also
// when it starts there.
TEST_F(DosScreenTest, OutputScrollsTheRowsAboveTheBottomOne) {
  LocalCaller({"ANN,1", "BOB,2", "CAROL,3", "DAVE,4", "EVE,5", "FRANK,6", "GRACE,7", "HEIDI,8",
               "IVAN,9", "JUDY,10"});
  std::string printed =
      BannerBytes() + kHeading +
      CrLfLines({"ANN           1", "BOB           2", "CAROL         3", "DAVE          4",
                 "EVE           5", "FRANK         6", "GRACE         7", "HEIDI         8",
                 "IVAN          9", "JUDY          10"});
  for (int start : {20, kRows - 1}) {
    SCOPED_TRACE("starting on row " + std::to_string(start));
    Screen screen = Run(start);
    ASSERT_EQ(screen.rows, kRows);
    int cursorRow = 0;
    std::vector<std::string> expected = PrintedOnMarks(start, printed, &cursorRow);
    for (int row = 0; row < kRows; ++row)
      EXPECT_EQ(screen.Row(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
    EXPECT_EQ(screen.Row(kRows - 1), Marks(kRows - 1));
    EXPECT_EQ(screen.cursorRow, cursorRow);
    EXPECT_EQ(status, 0);
  }
}

// The size is the BIOS's: on a VGA set to 50 rows, printing scrolls rows 1
// to 49 and leaves the 50th alone.
TEST_F(DosScreenTest, AScreenOfFiftyRows) {
  LocalCaller();
  Screen screen = Run(kVgaRows - 1, "", /*fiftyRows=*/true);
  ASSERT_EQ(screen.columns, kColumns);
  ASSERT_EQ(screen.rows, kVgaRows);
  int cursorRow = 0;
  std::vector<std::string> expected =
      PrintedOnMarks(kVgaRows - 1, BannerBytes(), &cursorRow, kVgaRows);
  for (int row = 0; row < kVgaRows; ++row) {
    EXPECT_EQ(screen.Row(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  }
  EXPECT_EQ(screen.cursorRow, cursorRow);
  EXPECT_EQ(status, 0);
}

// A key typed before the wait ends it, and the screen is cleared after it;
// the keys that end the wait include F1, Ctrl-C and Ctrl-Break (the key
// word 0000h, which takes only itself), and a key the wait does not count
// is taken and passed over.
TEST_F(DosScreenTest, KeysTypedBeforeTheWaitEndItAndTheScreenIsCleared) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::uint16_t> left;
  } cases[] = {
      {"a letter", "256B", {}},
      {"F1", "3B00", {}},
      {"Ctrl-C", "2E03", {}},
      {"Alt-Backspace, passed over, then F1", "0E00 3B00 1E61", {0x1E61}},
      {"Ctrl-Break, which takes only itself", "0000 1E61", {0x1E61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen = Run(3, c.keys);  // no configuration: the configuration's failure path
    ASSERT_EQ(screen.rows, kRows);
    for (int row = 0; row < kRows; ++row) {
      EXPECT_EQ(screen.Row(row), std::string(kColumns, ' ')) << "row " << row;
    }
    EXPECT_TRUE(screen.AllAttributes07());
    EXPECT_EQ(screen.cursorRow, 0);
    EXPECT_EQ(screen.cursorColumn, 0);
    EXPECT_EQ(screen.keysLeft, c.left);
    EXPECT_EQ(status, 1);
  }
}

// The run switches DOS's Ctrl-Break checking off and sets it back at its
// end, on the road that writes WWIV.BAT and on a failure's.
TEST_F(DosScreenTest, BreakCheckingIsSetBackAtTheEnd) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on before the run" : "off before the run");
    EXPECT_EQ(Run(3, "256B", false, on).breakChecking, on);  // the failure's end
    LocalCaller();
    EXPECT_EQ(Run(3, "", false, on).breakChecking, on);
    EXPECT_EQ(status, 0);
    drive.WriteFile("DOORHOP.CFG", "");
  }
}

}  // namespace
}  // namespace doorhop::test
