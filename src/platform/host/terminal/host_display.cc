#include "platform/host/terminal/host_display.h"

#include <algorithm>
#include <string>

#include "platform/host/terminal/terminal_glyphs.h"

namespace doorhop::platform::host::terminal {
namespace {

// The terminal colour numbers of the PC's colours 0 to 7 (the PC orders
// them blue, green, red; the terminal red, green, blue).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(std::uint8_t attribute) {
  std::string sgr = "\x1b[0";
  if (attribute & 0x08) sgr += ";1";
  if (attribute & 0x80) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsiColour[attribute & 0x07]);
  sgr += ";4" + std::to_string(kAnsiColour[(attribute >> 4) & 0x07]) + "m";
  return sgr;
}

std::string MoveText(CellPosition at) {
  return "\x1b[" + std::to_string(at.row + 1) + ";" + std::to_string(at.column + 1) + "H";
}

}  // namespace

void HostDisplay::Measure() {
  if (measured) return;
  measured = true;
  visible = terminal.Available();
  terminal.Size(&width, &height);
  width = std::clamp(width, 1, kMostColumns);
  height = std::clamp(height, 2, kMostRows);
  glyphs.assign(static_cast<std::size_t>(width * height), ' ');
  attributes.assign(glyphs.size(), 0x07);
}

int HostDisplay::Width() {
  Measure();
  return width;
}

int HostDisplay::Height() {
  Measure();
  return height;
}

CellPosition HostDisplay::Cursor() {
  Measure();
  if (!cursorKnown) {
    cursorKnown = true;
    std::optional<CellPosition> asked;
    if (visible) asked = terminal.QueryCursor(kCursorQueryTimeoutMs);
    cursor = asked ? CellPosition{std::clamp(asked->row, 0, height - 1),
                                  std::clamp(asked->column, 0, width - 1)}
                   : CellPosition{height - 1, 0};
  }
  return cursor;
}

void HostDisplay::SetCursor(CellPosition at) {
  Measure();
  cursorKnown = true;
  cursor = at;
  if (!visible) return;
  MoveTo(at);
  UpdateScreenModes();
  terminal.Flush();
}

void HostDisplay::MoveTo(CellPosition at) { terminal.Write(MoveText(at)); }

void HostDisplay::UseAttribute(std::uint8_t attribute) {
  if (attributeShown == attribute) return;
  attributeShown = attribute;
  terminal.Write(Sgr(attribute));
  UpdateScreenModes();
}

void HostDisplay::WriteCells(CellPosition at, const std::uint8_t* bytes, std::size_t count,
                             std::uint8_t attribute) {
  Measure();
  std::size_t start = static_cast<std::size_t>(at.row * width + at.column);
  count = std::min(count, static_cast<std::size_t>(width - at.column));
  std::copy_n(bytes, count, glyphs.begin() + static_cast<std::ptrdiff_t>(start));
  std::fill_n(attributes.begin() + static_cast<std::ptrdiff_t>(start), count, attribute);
  if (!visible) return;
  MoveTo(at);
  UseAttribute(attribute);
  // Every byte goes out as its glyph, never as a control byte, so nothing
  // printed can send a sequence of its own to the terminal.
  std::string text;
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    AppendTerminalGlyph(text, bytes[i], terminal.characterSet());
  }
  terminal.Write(text);
}

void HostDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  Measure();
  std::size_t w = static_cast<std::size_t>(width);
  for (int row = top; row < bottom; ++row) {
    std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>((row + 1) * width), w,
                glyphs.begin() + static_cast<std::ptrdiff_t>(row * width));
    std::copy_n(attributes.begin() + static_cast<std::ptrdiff_t>((row + 1) * width), w,
                attributes.begin() + static_cast<std::ptrdiff_t>(row * width));
  }
  if (!visible) {
    BlankRows(bottom, bottom, attribute);
    return;
  }
  // Scroll inside a region of the rows, so that the rows below it (the
  // bottom row) stay where they are.
  if (regionTop != top || regionBottom != bottom) {
    regionTop = top;
    regionBottom = bottom;
    terminal.Write(RegionText());
    UpdateScreenModes();
  }
  UseAttribute(attribute);
  terminal.Write("\x1b[1S");
  BlankRows(bottom, bottom, attribute);
}

void HostDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  Measure();
  std::size_t first = static_cast<std::size_t>(top * width);
  std::size_t count = static_cast<std::size_t>((bottom - top + 1) * width);
  std::fill_n(glyphs.begin() + static_cast<std::ptrdiff_t>(first), count, ' ');
  std::fill_n(attributes.begin() + static_cast<std::ptrdiff_t>(first), count, attribute);
  if (!visible) return;
  UseAttribute(attribute);
  for (int row = top; row <= bottom; ++row) {
    MoveTo({row, 0});
    terminal.Write("\x1b[2K");
  }
}

std::string HostDisplay::RegionText() const {
  return "\x1b[" + std::to_string(regionTop + 1) + ";" + std::to_string(regionBottom + 1) + "r";
}

// What the end of the program, or a stop, sends: the whole screen as the
// scroll region again, the cursor back where the last output left it, plain
// attributes. And what a continue sends: the display's region, cursor and
// attribute again (setting the region moves the cursor).
void HostDisplay::UpdateScreenModes() {
  std::string restore;
  std::string resume;
  if (regionTop >= 0) {
    restore += "\x1b[r";
    resume += RegionText();
  }
  if (regionTop >= 0 || attributeShown >= 0) {
    restore += MoveText(cursor);
    resume += MoveText(cursor);
  }
  if (attributeShown >= 0) {
    restore += "\x1b[0m";
    resume += Sgr(static_cast<std::uint8_t>(attributeShown));
  }
  terminal.SetScreenModes(std::move(restore), std::move(resume));
}

}  // namespace doorhop::platform::host::terminal
