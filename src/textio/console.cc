#include "textio/console.h"

#include <algorithm>
#include <array>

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

// Indexed by the byte: all of them lie below 20h.
constexpr std::array<bool, 0x20> kActingControls = [] {
  std::array<bool, 0x20> acting{};
  for (std::uint8_t b :
       {kBell, kTab, kLineFeed, kHome, kFormFeed, kCarriageReturn, kRight, kLeft, kUp, kDown}) {
    acting[b] = true;
  }
  return acting;
}();

bool IsActingControl(std::uint8_t b) { return b < 0x20 && kActingControls[b]; }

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
      isOutputRedirected(!IsConsole(owner.dos(), platform::kStandardOutput)),
      isInputRedirected(!IsConsole(owner.dos(), platform::kStandardInput)),
      displayColumns(std::max(1, owner.display().Width())),
      displayRows(std::max(2, owner.display().Height())) {
  // The cursor matters only while printing goes to the display; Clear sets
  // its own.
  if (!isOutputRedirected) {
    platform::CellPosition at = owner.display().Cursor();
    cursorRow = std::clamp(at.row + 1, 1, displayRows);
    cursorColumn = std::clamp(at.column + 1, 1, displayColumns);
    if (cursorRow == displayRows) {
      scrollBeforeFirstOutput = true;
      cursorRow = LastTextRow();
    }
  }
}

void Console::Print(std::string_view text, PrintEnding ending) {
  int startColumn = CurrentColumn() - 1;  // 0-based
  bool fits =
      text.size() < kLongText && static_cast<int>(text.size()) <= displayColumns - startColumn;
  if (!text.empty() && !fits && startColumn != 0) EmitLineEnd();
  EmitBytes(text);
  switch (ending) {
    case PrintEnding::LineEnd:
      EmitLineEnd();
      break;
    case PrintEnding::SameLine:
      break;
    case PrintEnding::NextZone:
      MoveToNextZone();
      break;
  }
  if (!isOutputRedirected) MoveDisplayCursor();
}

// Blanks up to the start of the next zone; where no whole zone would be
// left on the row after that, the line ends instead.
void Console::MoveToNextZone() {
  int column = CurrentColumn() - 1;  // 0-based
  int blanksToZone = kZoneWidth - column % kZoneWidth;
  if (blanksToZone + kZoneWidth > displayColumns - column) {
    if (column != 0) EmitLineEnd();
  } else {
    EmitBytes(kZoneBlanks.substr(0, static_cast<std::size_t>(blanksToZone)));
  }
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

void Console::EmitBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  if (isOutputRedirected) {
    EmitToRedirected(bytes);
  } else {
    EmitToDisplay(bytes);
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
    if (b == kCarriageReturn || b == kLineFeed) {
      write(kLineEnd);
      write(kLineEnd + 1);
      column = 1;
      continue;
    }
    write(next);
    if (b == kTab) {
      column = ((column - 1) / kTabStopWidth + 1) * kTabStopWidth + 1;
    } else if (b == kHome || b == kFormFeed) {
      column = 1;
    } else {
      ++column;
    }
  }
  redirectColumn = column;
}

// A line end is CR LF to redirected output, the new-line step on the
// display.
void Console::EmitLineEnd() {
  if (isOutputRedirected) {
    EmitToRedirected("\r");
    return;
  }
  ScrollIfFirstOutput();
  NewLineStep();
}

void Console::ScrollIfFirstOutput() {
  if (!scrollBeforeFirstOutput) return;
  scrollBeforeFirstOutput = false;
  program.display().ScrollUp(0, LastTextRow() - 1, kAttribute);
}

// Runs of glyphs go to the display as they are; each control byte between
// them acts.
void Console::EmitToDisplay(std::string_view bytes) {
  ScrollIfFirstOutput();
  std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
  while (!rest.empty()) {
    std::size_t glyphs = 0;
    while (glyphs < rest.size() && !IsActingControl(rest[glyphs])) ++glyphs;
    PutGlyphs(rest.first(glyphs));
    if (glyphs == rest.size()) break;
    ActOnControl(rest[glyphs]);
    rest = rest.subspan(glyphs + 1);
  }
}

// Glyphs go into the row in blocks: as many as fit before the end of the
// row, then the new-line step, then the next block.
void Console::PutGlyphs(std::span<const std::uint8_t> glyphs) {
  while (!glyphs.empty()) {
    if (cursorColumn == displayColumns + 1) NewLineStep();
    std::size_t room = static_cast<std::size_t>(displayColumns + 1 - cursorColumn);
    std::span<const std::uint8_t> block = glyphs.first(std::min(room, glyphs.size()));
    program.display().WriteCells({cursorRow - 1, cursorColumn - 1}, block, kAttribute);
    cursorColumn += static_cast<int>(block.size());
    glyphs = glyphs.subspan(block.size());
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
      cursorRow = cursorColumn = 1;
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
    PutGlyphs(kBlank);
  } while ((cursorColumn - 1) % kTabStopWidth != 0 &&
           !(displayColumns < kTabStopWidth && cursorColumn == displayColumns + 1));
}

void Console::NewLineStep() {
  cursorColumn = 1;
  if (cursorRow < LastTextRow()) {
    ++cursorRow;
  } else {
    program.display().ScrollUp(0, LastTextRow() - 1, kAttribute);
  }
}

// Right from the last column goes on to the next row, but never out of the
// text area.
void Console::CursorRight() {
  if (cursorColumn < displayColumns) {
    ++cursorColumn;
  } else if (cursorRow < LastTextRow()) {
    ++cursorRow;
    cursorColumn = 1;
  } else {
    cursorColumn = displayColumns;
  }
}

// Left from the first column goes back to the end of the row above.
void Console::CursorLeft() {
  cursorColumn = std::min(cursorColumn, displayColumns);
  if (cursorColumn > 1) {
    --cursorColumn;
  } else if (cursorRow > 1) {
    --cursorRow;
    cursorColumn = displayColumns;
  }
}

void Console::CursorUp() {
  if (cursorRow > 1) --cursorRow;
}

void Console::CursorDown() {
  if (cursorRow < LastTextRow()) ++cursorRow;
}

void Console::ClearDisplay() {
  platform::Display& display = program.display();
  display.BlankRows(0, LastTextRow() - 1, kAttribute);
  display.BlankRows(displayRows - 1, displayRows - 1, kAttribute);
  cursorRow = 1;
  cursorColumn = 1;
  scrollBeforeFirstOutput = false;
}

void Console::MoveDisplayCursor() {
  program.display().SetCursor({cursorRow - 1, std::min(cursorColumn, displayColumns) - 1});
}

}  // namespace doorhop::textio
