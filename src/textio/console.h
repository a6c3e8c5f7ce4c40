// The program's console: text printed at the cursor of a DOS-style text
// display (or, when standard output is redirected, as bytes to standard
// output), the bell, clearing the screen, and the wait for one key.
#ifndef DOORHOP_TEXTIO_CONSOLE_H_
#define DOORHOP_TEXTIO_CONSOLE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/display.h"
#include "textio/program.h"

namespace doorhop::textio {

/// What Console::Print does after the text.
enum class PrintEnding {
  LineEnd,   // ends the line
  SameLine,  // stays where the text ended
  NextZone,  // moves to the start of the next 14-column print zone
};

class Console {
 public:
  /// Sets the console up: asks whether standard output and standard input
  /// are the console, takes the display's size and the cursor's position.
  /// Nothing is cleared. A cursor on the bottom row is moved up one row,
  /// and the text area scrolled, before the first output.
  explicit Console(Program& program);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// Prints `text` and applies `ending`. A text of 256 bytes or more, or one
  /// longer than what is left of the line, starts on a new line unless the
  /// cursor is at the start of one. On the display, every row but the
  /// bottom one holds text (the bottom row is never printed on); a full row
  /// leaves the cursor pending just past its last column; control bytes
  /// 07h, 09h to 0Dh and 1Ch to 1Fh act, every other byte shows as a glyph.
  /// Redirected, every byte is one write of one byte, with CR LF for each
  /// line end. Never fails.
  void Print(std::string_view text, PrintEnding ending);

  /// Sounds the bell: byte 07h to standard output, moving nothing.
  void Bell();

  /// Blanks the whole display, bottom row included, and puts the cursor at
  /// the top left. Always acts on the display, even when output is
  /// redirected.
  void Clear();

  /// Waits for one key and returns its byte, without showing it. With
  /// standard input redirected, reads one byte. None when no key will come:
  /// redirected input used up or unreadable, or a keyboard whose input has
  /// ended (a terminal that hung up).
  std::optional<std::uint8_t> WaitKey();

 private:
  // Whether `text` printed from `column` fits what is left of the row; a
  // text of 256 bytes or more never does.
  bool Fits(std::string_view text, int column) const;
  // Print's work when standard output is redirected.
  void PrintRedirected(std::string_view text, PrintEnding ending);
  // Prints a text that fits what is left of the row on the display.
  void PutFittingText(std::string_view text);
  // A line end on the display: the new-line step, after the scroll that
  // the first output may ask for. Inlined: a print's line end is one.
  [[gnu::always_inline]] void DisplayLineEnd() {
    ScrollIfFirstOutput();
    NewLineStep();
  }
  // The scroll that a cursor on the bottom row at the start asks for.
  void ScrollIfFirstOutput();
  int BlanksToNextZone(int column) const;
  void EmitToRedirected(std::string_view bytes);
  void EmitToDisplay(std::string_view bytes);
  void PutGlyphs(const std::uint8_t* next, const std::uint8_t* end);
  void ActOnControl(std::uint8_t control);
  void TabToNextStop();
  void NewLineStep();
  void CursorRight();
  void CursorLeft();
  void CursorUp();
  void CursorDown();
  void ClearDisplay();
  void MoveDisplayCursor();

  Program& program;
  platform::Display& display;
  bool isOutputRedirected;
  bool isInputRedirected;
  bool scrollBeforeFirstOutput = false;
  int displayColumns;
  int displayRows;
  // The bottom row of the text area: the row above the display's bottom
  // row.
  int lastTextRow;
  // The cursor: a row of the text area, and a column from 0 to
  // displayColumns (just past the last one: a wrap pending).
  platform::CellPosition cursor;
  int redirectColumn = 0;
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_CONSOLE_H_
