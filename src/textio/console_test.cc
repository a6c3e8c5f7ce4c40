/*
 * Drives a Console on a simulated machine and compares what reaches the simulated display, cursor
 * or redirected output with hand-worked results. ConsoleOnSim builds the machine, the program and
 * the console in that order and checks the machine's recorded violations when it goes away. Output
 * and cursor must be set up before the Console is built, because its constructor looks at them
 * just once. The display and redirection tests print and then look at rows, cells or bytes. The
 * key-wait tests build on the same fixture, set the input up, replace the console, and compare
 * each wait's outcome as a string.
 */
#include "textio/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sim/sim_machine.h"

namespace doorhop::textio {
namespace {

using platform::sim::Op;

// Where printing goes: the display, or redirected standard output.
enum class Output { kDisplay, kRedirected };

// A console on a simulated machine whose display is the console, or whose
// standard output is redirected.
struct ConsoleOnSim {
  explicit ConsoleOnSim(Output output, int width = 80, int height = 25,
                        platform::CellPosition start = {0, 0})
      : machine(width, height) {
    // Redirection and the start cursor are set ahead of the Console below. Set after it, they
    // would leave the console working from its earlier answers: a start of {24, 5}, for example,
    // would no longer ask for the first scroll.
    machine.dos.SetStandardOutputRedirected(output == Output::kRedirected);
    machine.display.SetCursor(start);
    program = std::make_unique<Program>(machine.platform());
    console = std::make_unique<Console>(*program);
  }
  ~ConsoleOnSim() {
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list. The check runs before the members are destroyed and covers everything the test body
    // did.
    EXPECT_TRUE(machine.Violations().empty())
        << "first violation: " << machine.Violations().front();
  }
  // The 0-based column where the next text would start.
  int Column() { return machine.display.Cursor().column; }
  // Blanks at the end of a row are cut off, so expected rows are written without them. A test that
  // cares about such blanks has to look at the cursor or at single cells.
  std::string Row(int row) { return machine.display.TrimmedRow(row); }

  // The order of these three matters: members are destroyed last to first, so the console goes
  // before the program it holds a reference to, and the machine outlives both.
  platform::sim::SimMachine machine;
  std::unique_ptr<Program> program;
  std::unique_ptr<Console> console;
};

TEST(Console, FitCheckMovesATextThatDoesNotFitToTheNextRow) {
  struct Case {
    const char* name;
    // On 80 columns, 60 + 20 = 80 still fits while 60 + 21 = 81 starts a new row. The 256-byte
    // case stays on row 0 although it never counts as fitting, because the cursor is already at
    // the start of a line and no line end is added.
    int startColumn;  // 0-based
    std::size_t length;
    int expectedRow;
    int expectedColumn;  // 0-based column where the text starts
  } cases[] = {
      {"20 bytes at column 60 fit exactly", 60, 20, 0, 60},
      {"21 bytes at column 60 do not", 60, 21, 1, 0},
      {"30 bytes at column 60 do not", 60, 30, 1, 0},
      {"an empty text always fits", 79, 0, 0, 79},
      {"256 bytes never fit, even at column 1 of a wide display", 0, 256, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleOnSim sim(Output::kDisplay, c.length >= 256 ? 300 : 80);
    // Dots bring the cursor to the start column. For column 0 this prints an empty text, which
    // moves nothing.
    sim.console->Print(std::string(static_cast<std::size_t>(c.startColumn), '.'),
                       PrintEnding::SameLine);
    sim.console->Print(std::string(c.length, 'x'), PrintEnding::SameLine);
    if (c.length > 0) {
      EXPECT_EQ(sim.machine.display.At(c.expectedRow, c.expectedColumn).glyph, 'x');
      // A dot directly to the left proves that the text starts in this very column, not merely
      // that it covers it.
      if (c.expectedColumn > 0) {
        EXPECT_EQ(sim.machine.display.At(c.expectedRow, c.expectedColumn - 1).glyph, '.');
      }
    } else {
      // An empty text leaves no glyph to look for, so the cursor must tell that no line end was
      // added.
      EXPECT_EQ(sim.Column(), c.startColumn);
    }
  }
}

TEST(Console, LongTextAtLineStartIsNotPushedDownButWraps) {
  ConsoleOnSim sim(Output::kDisplay, 300);
  sim.console->Print("ab", PrintEnding::SameLine);
  // By width alone this would fit, as 2 + 256 = 258 is less than 300. It moves down only because
  // of the 256-byte limit, which the wide display separates from the ordinary check.
  sim.console->Print(std::string(256, 'x'), PrintEnding::SameLine);
  EXPECT_EQ(sim.Row(0), "ab");  // moved to the next row as a whole
  EXPECT_EQ(sim.Row(1), std::string(256, 'x'));
}

TEST(Console, FullRowThenLineEndAdvancesOneRow) {
  ConsoleOnSim sim(Output::kDisplay);
  // After 80 glyphs the cursor is pending at column 80, still on row 0. The line end uses up that
  // pending wrap: were the wrap carried out first, "next" would land on row 2.
  sim.console->Print(std::string(80, 'a'), PrintEnding::LineEnd);
  sim.console->Print("next", PrintEnding::LineEnd);
  EXPECT_EQ(sim.Row(0), std::string(80, 'a'));
  EXPECT_EQ(sim.Row(1), "next");
}

TEST(Console, FullRowLeavesThePendingWrapShownAtTheLastColumn) {
  ConsoleOnSim sim(Output::kDisplay);
  sim.console->Print(std::string(80, 'a'), PrintEnding::SameLine);
  // Column 80 is no cell of the display, so the visible cursor is held at 79 while the console
  // keeps the pending position to itself.
  EXPECT_EQ(sim.machine.display.Cursor(), (platform::CellPosition{0, 79}));
  // An empty text needs no room and must not trigger the wrap. The "b" after it does need a
  // column, 80 + 1 = 81, and goes to row 1.
  sim.console->Print("", PrintEnding::SameLine);
  sim.console->Print("b", PrintEnding::SameLine);
  EXPECT_EQ(sim.Row(1), "b");
}

TEST(Console, TextLongerThanTheRowWrapsWithoutAnAddedLineEnd) {
  ConsoleOnSim sim(Output::kDisplay);
  sim.console->Print(std::string(80, 'a') + "bc", PrintEnding::LineEnd);
  sim.console->Print("d", PrintEnding::LineEnd);
  EXPECT_EQ(sim.Row(0), std::string(80, 'a'));
  EXPECT_EQ(sim.Row(1), "bc");
  EXPECT_EQ(sim.Row(2), "d");
}

TEST(Console, NextZoneMovesToTheNextFourteenColumnZoneOrEndsTheLine) {
  // Zones start at columns 0, 14, 28, 42 and 56. A name that ends exactly on a zone start goes on
  // to the following one: 13 bytes lead to column 14, but 14 bytes lead to 28. From 56 on, the
  // next start would be 70, where only 10 of the 80 columns are left, so the line ends instead.
  struct Case {
    std::size_t nameLength;
    int row;     // where the number lands
    int column;  // 0-based
  } cases[] = {{0, 0, 14},  {13, 0, 14}, {14, 0, 28}, {27, 0, 28}, {28, 0, 42}, {41, 0, 42},
               {42, 0, 56}, {55, 0, 56}, {56, 1, 0},  {79, 1, 0},  {80, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.nameLength) + " bytes");
    for (Output output : {Output::kDisplay, Output::kRedirected}) {
      ConsoleOnSim sim(output);
      sim.console->Print(std::string(c.nameLength, 'n'), PrintEnding::NextZone);
      sim.console->Print("7", PrintEnding::LineEnd);
      if (output == Output::kRedirected) {
        std::string expected = std::string(c.nameLength, 'n');
        if (c.row == 0) {
          // Redirected output has no cursor to move, so the gap is made of blanks: one after 13
          // bytes, fourteen after none.
          expected += std::string(static_cast<std::size_t>(c.column) - c.nameLength, ' ');
        } else {
          expected += "\r\n";
        }
        EXPECT_EQ(sim.machine.dos.StandardOutput(), expected + "7\r\n");
      } else {
        EXPECT_EQ(sim.machine.display.At(c.row, c.column).glyph, '7');
      }
    }
  }
}

TEST(Console, SameLinePiecesMoveToTheNextRowOnlyWhenTheyDoNotFit) {
  ConsoleOnSim sim(Output::kDisplay);
  // The columns add up as 16 + 70 = 86, too long, so the N's open row 1. Then 70 + 4 = 74 and 74 +
  // 4 = 78 fit, and 78 + 16 = 94 opens row 2. The last piece keeps its leading blank there.
  sim.console->Print("DOORHOP LOGGING ", PrintEnding::SameLine);
  sim.console->Print(std::string(70, 'N'), PrintEnding::SameLine);
  sim.console->Print(" AT ", PrintEnding::SameLine);
  sim.console->Print("2400", PrintEnding::SameLine);
  sim.console->Print(" BAUD ONTO WWIV!", PrintEnding::LineEnd);
  EXPECT_EQ(sim.Row(0), "DOORHOP LOGGING");
  EXPECT_EQ(sim.Row(1), std::string(70, 'N') + " AT 2400");
  EXPECT_EQ(sim.Row(2), " BAUD ONTO WWIV!");
}

TEST(Console, ControlBytesActOnTheDisplay) {
  struct Case {
    const char* name;
    // A std::string built with an explicit length can hold a NUL, which would end a plain C string
    // early. Literals are split after a hex escape because the escape would otherwise swallow a
    // following hex digit, such as the "b" after 1Ch.
    std::string text;
    int row;
    std::string rowText;
    platform::CellPosition cursor;
  } cases[] = {
      {"tab to the next stop of 8", "ab\tc", 0, "ab      c", {0, 9}},
      {"tab at a stop still moves", "abcdefgh\tc", 0, "abcdefgh        c", {0, 17}},
      {"LF is the new-line step", "ab\ncd", 1, "cd", {1, 2}},
      {"CR is the new-line step too", "ab\rcd", 1, "cd", {1, 2}},
      {"0Bh homes the cursor",
       "abc\x0b"
       "X",
       0,
       "Xbc",
       {0, 1}},
      {"1Ch moves right",
       "a\x1c"
       "b",
       0,
       "a b",
       {0, 3}},
      {"1Dh moves left",
       "ab\x1d"
       "X",
       0,
       "aX",
       {0, 2}},
      {"1Dh at column 1 of row 1 stays",
       "\x1d"
       "X",
       0,
       "X",
       {0, 1}},
      {"1Eh moves up",
       "\r\r\x1e"
       "X",
       1,
       "X",
       {1, 1}},
      {"1Eh on row 1 stays",
       "\x1e"
       "X",
       0,
       "X",
       {0, 1}},
      {"1Fh moves down",
       "\x1f"
       "X",
       1,
       "X",
       {1, 1}},
      {"glyph bytes show as themselves",
       std::string("\x01\x06\x08\x0e\x1b\xb0", 6),
       0,
       std::string("\x01\x06\x08\x0e\x1b\xb0", 6),
       {0, 6}},
      {"NUL is a glyph", std::string("a\0b", 3), 0, std::string("a\0b", 3), {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleOnSim sim(Output::kDisplay);
    sim.console->Print(c.text, PrintEnding::SameLine);
    EXPECT_EQ(sim.Row(c.row), c.rowText);
    EXPECT_EQ(sim.machine.display.Cursor(), c.cursor);
  }
}

// Glyphs are told from control bytes eight and four bytes at a time, the
// last four of a text apart: a line end at every place of texts of every
// length up to three such turns, of glyphs from both ends of the byte
// range, and the same after a control byte that shows as a glyph.
TEST(Console, ALineEndActsWhereverItLiesAmongGlyphs) {
  const std::string allGlyphs = "\xff\x80\x21\x7f\xa0\x9f\xc0\xdb\x20\xfe\x41\x7e\xe0\x5f\x90\x3f";
  for (std::string lead : {"", "\x01"}) {
    // Lengths 0 to 16 with the line end at each place make 153 texts for each lead. The longest
    // has 18 bytes and starts at column 0, so neither the fit check nor a wrap can add a row.
    for (std::size_t length = 0; length <= allGlyphs.size(); ++length) {
      std::string glyphs = allGlyphs.substr(0, length);
      for (std::size_t at = 0; at <= glyphs.size(); ++at) {
        std::string text = lead + glyphs;
        text.insert(lead.size() + at, "\r");
        SCOPED_TRACE(testing::Message()
                     << "lead " << lead.size() << ", " << length << " glyphs, line end at " << at);
        ConsoleOnSim sim(Output::kDisplay);
        sim.console->Print(text, PrintEnding::SameLine);
        // The blank among the glyphs may end a row, which Row trims.
        auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
        // For a part that is empty or all blanks, find_last_not_of gives npos, and npos + 1 is 0,
        // so the whole string is erased and matches the trimmed row.
        EXPECT_EQ(sim.Row(0), trimmed(lead + glyphs.substr(0, at)));
        EXPECT_EQ(sim.Row(1), trimmed(glyphs.substr(at)));
        // The cursor also counts the blank that trimming hides: with nine glyphs and the line end
        // at 8, row 1 reads as empty but the cursor stands at column 1.
        EXPECT_EQ(sim.machine.display.Cursor(),
                  (platform::CellPosition{1, static_cast<int>(glyphs.size() - at)}));
      }
    }
  }
}

// A tab on a display narrower than a tab stop once never came to an end.
TEST(Console, TabOnADisplayNarrowerThanEightColumnsEndsWithItsRow) {
  ConsoleOnSim sim(Output::kDisplay, 5, 4);
  // The next stop after column 2 is 8, which a row of five columns does not have, so the tab stops
  // at the start of the next row.
  sim.console->Print("ab\tc", PrintEnding::SameLine);
  EXPECT_EQ(sim.Row(0), "ab");
  EXPECT_EQ(sim.Row(1), "c");
  // A tab across a row's end on a wide display goes on to the stop on the
  // next row.
  ConsoleOnSim wide(Output::kDisplay, 100, 25, {0, 97});
  // From column 97 the next stop would be 104, past the 100 columns. The tab does not rest at
  // column 0 of row 1 but goes on to 8. Two bytes fit the three columns left, so the move comes
  // from the tab alone.
  wide.console->Print(
      "\t"
      "x",
      PrintEnding::SameLine);
  EXPECT_EQ(wide.machine.display.At(1, 8).glyph, 'x');
}

TEST(Console, CursorMovesAtTheEdgesOfTheTextArea) {
  // One byte per Print, so that the fit check never adds a line end.
  auto print = [](ConsoleOnSim& sim, std::string_view bytes) {
    // Printed as one text, 1Ch and "X" at column 79 would need 79 + 2 = 81 columns. The added line
    // end would come first, and "X" would land at column 1 of the next row instead of column 0.
    for (char c : bytes) sim.console->Print(std::string(1, c), PrintEnding::SameLine);
  };
  ConsoleOnSim right(Output::kDisplay, 80, 25, {0, 79});
  print(right,
        "\x1c"
        "X");  // right from column W goes to the next row
  EXPECT_EQ(right.machine.display.At(1, 0).glyph, 'X');
  ConsoleOnSim bottom(Output::kDisplay, 80, 25, {23, 79});
  // Row 23 is the last text row of 25, and column 79 its last cell. Both moves must leave the
  // cursor there, without scrolling or entering row 24.
  print(bottom,
        "\x1c\x1f"
        "X");  // neither leaves row H - 1
  EXPECT_EQ(bottom.machine.display.At(23, 79).glyph, 'X');
  ConsoleOnSim left(Output::kDisplay, 80, 25, {3, 0});
  print(left,
        "\x1d"
        "X");  // left from column 1 goes to the row above
  EXPECT_EQ(left.machine.display.At(2, 79).glyph, 'X');
}

TEST(Console, BellAndFormFeedInText) {
  ConsoleOnSim sim(Output::kDisplay);
  sim.machine.display.Fill(24, "function keys");
  // The order inside the text counts: the bell sounds, then the form feed wipes "abc" and homes
  // the cursor, so "X" lands at the top left.
  sim.console->Print("abc\a\fX", PrintEnding::SameLine);
  EXPECT_EQ(sim.machine.dos.ConsoleBells(), 1);
  EXPECT_EQ(sim.Row(0), "X");  // 0Ch cleared everything, bottom row too
  EXPECT_EQ(sim.Row(24), "");
}

TEST(Console, ScrollingOnTheLastTextRowLeavesTheBottomRowAlone) {
  ConsoleOnSim sim(Output::kDisplay, 80, 25, {23, 0});
  sim.machine.display.Fill(0, "top");
  sim.machine.display.Fill(22, "above");
  sim.machine.display.Fill(24, "labels");
  // The line end on row 23 scrolls rows 0 to 23 up by one: "first" goes to 22, "above" to 21, and
  // "top" is lost. The second text ends no line, so there is just one scroll.
  sim.console->Print("first", PrintEnding::LineEnd);
  sim.console->Print("second", PrintEnding::SameLine);
  EXPECT_EQ(sim.Row(21), "above");
  EXPECT_EQ(sim.Row(22), "first");
  EXPECT_EQ(sim.Row(23), "second");
  EXPECT_EQ(sim.Row(24), "labels");
  EXPECT_EQ(sim.Row(0), "");  // "top" scrolled away
}

TEST(Console, CursorOnTheBottomRowScrollsTheTextAreaBeforeTheFirstOutput) {
  ConsoleOnSim sim(Output::kDisplay, 80, 25, {24, 5});
  // These rows are filled after the console was built, and yet they move up. That shows the scroll
  // waits for the first output. The cursor goes from row 24 to 23 and keeps its column, 5.
  sim.machine.display.Fill(1, "row two");
  sim.machine.display.Fill(23, "prompt");
  sim.machine.display.Fill(24, "labels");
  sim.console->Print("X", PrintEnding::SameLine);
  EXPECT_EQ(sim.Row(0), "row two");
  EXPECT_EQ(sim.Row(22), "prompt");
  EXPECT_EQ(sim.Row(23), "     X");
  EXPECT_EQ(sim.Row(24), "labels");
}

TEST(Console, RunsOfGlyphsAreWrittenInBlocks) {
  ConsoleOnSim sim(Output::kDisplay);
  // The text covers 80 cells of row 0 and 20 of row 1. Writing glyph by glyph would count 100
  // writes.
  sim.console->Print(std::string(100, 'a'), PrintEnding::SameLine);
  EXPECT_EQ(sim.machine.display.CellWrites(), 2);  // one per row it covers
}

TEST(Console, ClearBlanksEveryRowAndHomesTheCursor) {
  for (Output output : {Output::kDisplay, Output::kRedirected}) {
    ConsoleOnSim sim(output, 80, 25, {10, 10});
    sim.machine.display.Fill(3, "text");
    sim.machine.display.Fill(24, "labels");
    sim.console->Clear();
    for (int row = 0; row < 25; ++row) EXPECT_EQ(sim.Row(row), "");
    EXPECT_EQ(sim.machine.display.Cursor(), (platform::CellPosition{0, 0}));
    EXPECT_EQ(sim.machine.dos.StandardOutput(), "");
  }
}

TEST(Console, RedirectedOutputGetsEveryByteWithCrLfLineEnds) {
  ConsoleOnSim sim(Output::kRedirected);
  sim.console->Print("a\tb", PrintEnding::SameLine);        // tab: column 9, then 10
  sim.console->Print("12345678\tc", PrintEnding::LineEnd);  // from 10: tab to 25
  // LF and CR each become a full CR LF in the output, just as each is the new-line step on the
  // display.
  sim.console->Print("x\ny\rz", PrintEnding::LineEnd);
  sim.console->Bell();
  sim.console->Print("\x0c", PrintEnding::SameLine);  // column back to 1
  // The form feed goes out as a byte but takes no column, so "name" ends at 4 and needs 10 blanks
  // to reach 14. Counted as a glyph, it would leave only 9.
  sim.console->Print("name", PrintEnding::NextZone);
  sim.console->Print("5", PrintEnding::LineEnd);
  sim.console->Clear();
  EXPECT_EQ(sim.machine.dos.StandardOutput(),
            "a\tb12345678\tc\r\nx\r\ny\r\nz\r\n\a\x0cname          5\r\n");
  // Each byte is one write of one byte.
  for (const platform::sim::Call& call : sim.machine.dos.CallsOf(Op::kWrite))
    EXPECT_EQ(call.size, 1u);
  EXPECT_EQ(sim.machine.dos.CallsOf(Op::kWrite).size(),
            sim.machine.dos.StandardOutput().size() - 1);  // the bell is not a write
}

TEST(Console, RedirectedColumnsDecideTheFitCheck) {
  ConsoleOnSim sim(Output::kRedirected);
  // The display's 80 columns limit a redirected line too: 60 + 21 = 81 puts a CR LF between the
  // texts.
  sim.console->Print(std::string(60, '.'), PrintEnding::SameLine);
  sim.console->Print(std::string(21, 'x'), PrintEnding::SameLine);
  EXPECT_EQ(sim.machine.dos.StandardOutput(), std::string(60, '.') + "\r\n" + std::string(21, 'x'));
}

TEST(Console, FailedWritesToRedirectedOutputAreIgnored) {
  ConsoleOnSim sim(Output::kRedirected);
  // With one byte to a write, the second write is the "b" alone. It is lost, and the "c" and the
  // line end still go out.
  sim.machine.dos.AddFault({.op = Op::kWrite, .nth = 2, .refusal = platform::Refusal::kWriteFault});
  sim.console->Print("abc", PrintEnding::LineEnd);
  EXPECT_EQ(sim.machine.dos.StandardOutput(), "ac\r\n");
}

// The key wait.

struct WaitOnSim : ConsoleOnSim {
  WaitOnSim() : ConsoleOnSim(Output::kDisplay) {}
  // Waits, and tells what came of it: the byte, no more input, or how the
  // program ended.
  std::string Wait() {
    // The simulated machine reports a program's end, or a wait that no key could finish, by
    // throwing. Catching both here turns them into plain strings and keeps a test from hanging.
    try {
      return Describe(console->WaitKey());
    } catch (const platform::sim::ProgramEnded& ended) {
      return "ended " + std::to_string(ended.status);
    } catch (const platform::sim::WaitedForever&) {
      return "waited forever";
    }
  }
  // The result is one byte long even for byte 0, so the NUL of a function key differs from an
  // empty string.
  static std::string Describe(std::uint8_t byte) { return std::string(1, static_cast<char>(byte)); }
  static std::string Describe(std::optional<std::uint8_t> key) {
    return key ? Describe(*key) : "no more input";
  }
};

// How the program ends when no key comes is its caller's decision, never
// the wait's own.
TEST(ConsoleWaitKey, RedirectedInputGivesOneByteThenNoMoreInput) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<platform::sim::Fault> faults;
    std::vector<std::string> waits;
  } cases[] = {
      {"a byte, then the input used up", "q", {}, {"q", "no more input"}},
      {"empty input", "", {}, {"no more input"}},
      {"a read that fails",
       "q",
       {{.op = Op::kRead, .refusal = platform::Refusal::kReadFault}},
       {"no more input"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitOnSim sim;
    sim.machine.dos.SetStandardInputRedirected(c.input);
    for (const platform::sim::Fault& fault : c.faults) sim.machine.dos.AddFault(fault);
    // The fixture's console was built before the input was redirected, so a new one takes its
    // place. It works on the same program and machine.
    sim.console = std::make_unique<Console>(*sim.program);
    for (const std::string& expected : c.waits) EXPECT_EQ(sim.Wait(), expected);
    EXPECT_FALSE(sim.machine.dos.ExitStatus().has_value());
  }
}

// A keyboard whose input ends (on the host: a terminal that hung up) gives
// the keys pressed before the end, then no more input, at once.
TEST(ConsoleWaitKey, KeyboardKeysGiveTheirBytesThenNoMoreInputAfterAnEnd) {
  struct Case {
    const char* name;
    // The high byte of a key word is the scan code and the low byte the character. 1E61h gives
    // 61h, "a", and 3B00h gives 0. The arrow's 48E0h also gives 0, not its low byte E0h. 4C00h
    // gives nothing, and the wait goes on to the next key.
    std::vector<platform::KeyWord> keys;
    bool inputEnds;
    std::vector<std::string> waits;
  } cases[] = {
      {"a letter", {0x1E61}, false, {"a"}},
      {"F1", {0x3B00}, false, {std::string(1, '\0')}},
      {"an arrow of the extra block", {0x48E0}, false, {std::string(1, '\0')}},
      {"Ctrl-C", {0x2E03}, false, {"\x03"}},
      {"an ignored key, then a letter", {0x4C00, 0x2100 | 'f'}, false, {"f"}},
      {"nothing at all", {}, false, {"waited forever"}},
      {"no key before the end", {}, true, {"no more input"}},
      {"a key before the end", {0x1E61}, true, {"a", "no more input"}},
      {"only an ignored key before the end", {0x4C00}, true, {"no more input"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitOnSim sim;
    sim.machine.dos.SetStandardInputConsole();
    sim.console = std::make_unique<Console>(*sim.program);
    for (platform::KeyWord key : c.keys) sim.machine.keyboard.Press(key);
    // The end comes after the queued keys, so those are still delivered first. Without it, an
    // empty keyboard means waiting forever rather than no more input.
    if (c.inputEnds) sim.machine.keyboard.EndInput();
    for (const std::string& expected : c.waits) EXPECT_EQ(sim.Wait(), expected);
    // An ignored key must be taken off the keyboard too, not left waiting there.
    EXPECT_TRUE(sim.machine.keyboard.Empty());
    EXPECT_FALSE(sim.machine.dos.ExitStatus().has_value());
  }
}

}  // namespace
}  // namespace doorhop::textio
