#include "textio/console.h"

#include <algorithm>
#include <cstddef>

#include "textio/key_map.h"

namespace doorhop::textio {
namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black
constexpr int kZoneWidth = 14;
constexpr int kTabStopWidth = 8;
constexpr std::size_t kLongText = 256;

// The control bytes that act on the display rather than show as a glyph.
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kHome = 0x0B;
constexpr std::uint8_t kFormFeed = 0x0C;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kRight = 0x1C;
constexpr std::uint8_t kLeft = 0x1D;
constexpr std::uint8_t kUp = 0x1E;
constexpr std::uint8_t kDown = 0x1F;

// A bit for each of them, by the byte: all of them lie below 20h.
constexpr std::uint32_t kActingControls = [] {
  std::uint32_t acting = 0;
  for (std::uint8_t b :
       {kBell, kTab, kLineFeed, kHome, kFormFeed, kCarriageReturn, kRight, kLeft, kUp, kDown}) {
    acting |= std::uint32_t{1} << b;
  }
  return acting;
}();

bool IsActingControl(std::uint8_t b) { return b < 0x20 && (kActingControls >> b & 1) != 0; }

// A word whose top bits, masked with 80808080h, mark its bytes below 20h:
// such a byte sets its own top bit in (four - 20202020h) & ~four, and a
// word without one sets none (a borrow comes only from a byte below 20h).
// The mask goes on once, after the words are joined.
std::uint32_t BelowBlankBits(const std::uint8_t* four) {
  std::uint32_t word = std::uint32_t{four[0]} | std::uint32_t{four[1]} << 8 |
                       std::uint32_t{four[2]} << 16 | std::uint32_t{four[3]} << 24;
  return (word - 0x20202020U) & ~word;
}

// Whether a byte below 20h lies between `next` and `end`. Printed text
// seldom holds one, so the text is tested eight bytes a turn without a
// stop, and its last word may overlap the one before.
bool HoldsByteBelowBlank(const std::uint8_t* next, const std::uint8_t* end) {
  if (end - next < 4) {
    while (next != end && *next >= 0x20) ++next;
    return next != end;
  }
  std::uint32_t below = BelowBlankBits(end - 4);
  for (; end - next > 8; next += 8) below |= BelowBlankBits(next) | BelowBlankBits(next + 4);
  if (end - next > 4) below |= BelowBlankBits(next);
  return (below & 0x80808080U) != 0;
}

// Blanks enough for any move to the next zone.
constexpr std::string_view kZoneBlanks = "              ";
static_assert(kZoneBlanks.size() == kZoneWidth);

// A handle is the console only when it is a character device flagged as
// console input or console output; anything else counts as redirected.
bool IsConsole(platform::Dos& dos, platform::Handle handle) {
  platform::DeviceInfo info;
  if (!dos.GetDeviceInfo(handle, &info).ok()) return false;
  return info.isDevice && (info.isConsoleInput || info.isConsoleOutput);
}

}  // namespace

Console::Console(Program& owner)
    : program(owner),
      display(owner.display()),
      isOutputRedirected(!IsConsole(owner.dos(), platform::kStandardOutput)),
      isInputRedirected(!IsConsole(owner.dos(), platform::kStandardInput)),
      displayColumns(std::max(1, display.Width())),
      displayRows(std::max(2, display.Height())),
      lastTextRow(displayRows - 2) {
  // The cursor matters only while printing goes to the display; Clear sets
  // its own.
  if (!isOutputRedirected) {
    platform::CellPosition at = display.Cursor();
    cursor.row = std::clamp(at.row, 0, displayRows - 1);
    cursor.column = std::clamp(at.column, 0, displayColumns - 1);
    if (cursor.row == displayRows - 1) {
      scrollBeforeFirstOutput = true;
      cursor.row = lastTextRow;
    }
  }
}

void Console::Print(std::string_view text, PrintEnding ending) {
  if (isOutputRedirected) {
    PrintRedirected(text, ending);
    return;
  }
  if (Fits(text, cursor.column)) {
    PutFittingText(text);
  } else {
    // A text that does not fit is never empty.
    if (cursor.column != 0) DisplayLineEnd();
    EmitToDisplay(text);
  }
  switch (ending) {
    case PrintEnding::LineEnd:
      DisplayLineEnd();
      break;
    case PrintEnding::SameLine:
      break;
    case PrintEnding::NextZone:
      if (int blanks = BlanksToNextZone(cursor.column); blanks != 0) {
        // The blanks end within the row: the zone after them fits it.
        ScrollIfFirstOutput();
        display.WriteCells(cursor, reinterpret_cast<const std::uint8_t*>(kZoneBlanks.data()),
                           static_cast<std::size_t>(blanks), kAttribute);
        cursor.column += blanks;
      } else if (cursor.column != 0) {
        DisplayLineEnd();
      }
      break;
  }
  MoveDisplayCursor();
}

void Console::PrintRedirected(std::string_view text, PrintEnding ending) {
  if (!text.empty() && !Fits(text, redirectColumn) && redirectColumn != 0) EmitToRedirected("\r");
  EmitToRedirected(text);
  switch (ending) {
    case PrintEnding::LineEnd:
      EmitToRedirected("\r");
      break;
    case PrintEnding::SameLine:
      break;
    case PrintEnding::NextZone:
      if (int blanks = BlanksToNextZone(redirectColumn); blanks != 0) {
        EmitToRedirected(kZoneBlanks.substr(0, static_cast<std::size_t>(blanks)));
      } else if (redirectColumn != 0) {
        EmitToRedirected("\r");
      }
      break;
  }
}

bool Console::Fits(std::string_view text, int column) const {
  return text.size() < kLongText && static_cast<int>(text.size()) <= displayColumns - column;
}

// Most prints are of glyphs only, on what is left of the row: one write.
void Console::PutFittingText(std::string_view text) {
  const auto* next = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t* end = next + text.size();
  if (HoldsByteBelowBlank(next, end)) {
    EmitToDisplay(text);
  } else if (next != end) {
    ScrollIfFirstOutput();
    display.WriteCells(cursor, next, text.size(), kAttribute);
    cursor.column += static_cast<int>(text.size());
  }
}

// The blanks up to the start of the next zone from `column`, or 0 where no
// whole zone would be left on the row after them: there the line ends
// instead.
int Console::BlanksToNextZone(int column) const {
  // A column is never negative: unsigned, the remainder costs less.
  int blanks = kZoneWidth - static_cast<int>(static_cast<unsigned>(column) % unsigned{kZoneWidth});
  return blanks + kZoneWidth > displayColumns - column ? 0 : blanks;
}

void Console::Bell() { program.dos().DirectConsoleOutput(kBell); }

void Console::Clear() {
  ClearDisplay();
  MoveDisplayCursor();
}

std::optional<std::uint8_t> Console::WaitKey() {
  if (isInputRedirected) {
    std::uint8_t byte = 0;
    std::size_t got = 0;
    platform::Status status =
        program.dos().Read(platform::kStandardInput, std::span(&byte, 1), &got);
    if (!status.ok() || got == 0) return std::nullopt;
    return byte;
  }
  platform::Keyboard& keyboard = program.keyboard();
  bool enhanced = keyboard.IsEnhanced();
  for (;;) {
    if (keyboard.KeyWaiting()) {
      if (std::optional<std::uint8_t> byte = KeyByte(keyboard.ReadKey(), enhanced)) return byte;
    } else if (keyboard.InputEnded()) {
      return std::nullopt;
    }
  }
}

// Each write hands DOS a byte where it already lies: in the text, or in
// kLineEnd.
void Console::EmitToRedirected(std::string_view bytes) {
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  platform::Dos& dos = program.dos();
  auto write = [&dos](const std::uint8_t* b) {
    std::size_t taken;
    // A failed write to redirected output is ignored: the text is lost.
    (void)dos.Write(platform::kStandardOutput, std::span(b, 1), &taken);
  };
  int column = redirectColumn;
  const auto* next = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (const std::uint8_t* end = next + bytes.size(); next != end; ++next) {
    std::uint8_t b = *next;
    const std::uint8_t* out = next;
    if (b == kCarriageReturn || b == kLineFeed) {
      write(kLineEnd);
      out = kLineEnd + 1;
      column = 0;
    } else if (b == kTab) {
      column = (column / kTabStopWidth + 1) * kTabStopWidth;
    } else if (b == kHome || b == kFormFeed) {
      column = 0;
    } else {
      ++column;
    }
    write(out);
  }
  redirectColumn = column;
}

void Console::ScrollIfFirstOutput() {
  if (!scrollBeforeFirstOutput) return;
  scrollBeforeFirstOutput = false;
  display.ScrollUp(0, lastTextRow, kAttribute);
}

// Runs of glyphs go to the display as they are; each control byte between
// them acts.
void Console::EmitToDisplay(std::string_view bytes) {
  ScrollIfFirstOutput();
  const auto* next = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* end = next + bytes.size();
  for (;;) {
    const std::uint8_t* control = next;
    while (control != end && !IsActingControl(*control)) ++control;
    PutGlyphs(next, control);
    if (control == end) return;
    ActOnControl(*control);
    next = control + 1;
  }
}

// Glyphs go into the row in blocks: as many as fit before the end of the
// row, then the new-line step, then the next block.
void Console::PutGlyphs(const std::uint8_t* next, const std::uint8_t* end) {
  while (next != end) {
    if (cursor.column == displayColumns) NewLineStep();
    auto count = std::min(static_cast<std::size_t>(displayColumns - cursor.column),
                          static_cast<std::size_t>(end - next));
    display.WriteCells(cursor, next, count, kAttribute);
    cursor.column += static_cast<int>(count);
    next += count;
  }
}

void Console::ActOnControl(std::uint8_t control) {
  switch (control) {
    case kBell:
      Bell();
      break;
    case kTab:
      TabToNextStop();
      break;
    case kLineFeed:
    case kCarriageReturn:
      NewLineStep();
      break;
    case kHome:
      cursor = {};
      break;
    case kFormFeed:
      ClearDisplay();
      break;
    case kRight:
      CursorRight();
      break;
    case kLeft:
      CursorLeft();
      break;
    case kUp:
      CursorUp();
      break;
    case kDown:
      CursorDown();
      break;
    default:
      break;
  }
}

// Blanks up to the next tab stop. A display narrower than a tab stop has no
// stop after its first column: there the tab ends with its row, or it
// would never end.
void Console::TabToNextStop() {
  static constexpr std::uint8_t kBlank[] = {' '};
  do {
    PutGlyphs(kBlank, kBlank + 1);
  } while (cursor.column % kTabStopWidth != 0 &&
           !(displayColumns < kTabStopWidth && cursor.column == displayColumns));
}

// Kept out of line: with the display's scroll in line, every caller
// would save and restore the registers the scroll takes.
[[gnu::noinline]] void Console::NewLineStep() {
  cursor.column = 0;
  if (cursor.row < lastTextRow) {
    ++cursor.row;
  } else {
    display.ScrollUp(0, lastTextRow, kAttribute);
  }
}

// Right from the last column goes on to the next row, but never out of the
// text area.
void Console::CursorRight() {
  if (cursor.column < displayColumns - 1) {
    ++cursor.column;
  } else if (cursor.row < lastTextRow) {
    ++cursor.row;
    cursor.column = 0;
  } else {
    cursor.column = displayColumns - 1;
  }
}

// Left from the first column goes back to the end of the row above.
void Console::CursorLeft() {
  cursor.column = std::min(cursor.column, displayColumns - 1);
  if (cursor.column > 0) {
    --cursor.column;
  } else if (cursor.row > 0) {
    --cursor.row;
    cursor.column = displayColumns - 1;
  }
}

void Console::CursorUp() {
  if (cursor.row > 0) --cursor.row;
}

void Console::CursorDown() {
  if (cursor.row < lastTextRow) ++cursor.row;
}

void Console::ClearDisplay() {
  display.BlankRows(0, lastTextRow, kAttribute);
  display.BlankRows(displayRows - 1, displayRows - 1, kAttribute);
  cursor = {};
  scrollBeforeFirstOutput = false;
}

void Console::MoveDisplayCursor() {
  display.SetCursor({cursor.row, std::min(cursor.column, displayColumns - 1)});
}

}  // namespace doorhop::textio
