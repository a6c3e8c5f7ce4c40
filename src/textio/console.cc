#include "textio/console.h"

#include <algorithm>

#include "textio/key_map.h"

namespace doorhop::textio {
namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black
constexpr int kZoneWidth = 14;
constexpr std::size_t kLongText = 256;

// A handle is the console only when it is a character device flagged as
// console input or console output; anything else counts as redirected.
bool IsConsole(platform::Dos& dos, platform::Handle handle) {
  platform::DeviceInfo info;
  if (!dos.GetDeviceInfo(handle, &info).ok()) return false;
  return info.isDevice && (info.isConsoleInput || info.isConsoleOutput);
}

// Bytes that act on the display rather than show as a glyph.
bool IsActingControl(std::uint8_t b) {
  return b == 0x07 || (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x1F);
}

}  // namespace

Console::Console(Program& owner)
    : program(owner),
      isOutputRedirected(!IsConsole(owner.dos(), platform::kStandardOutput)),
      isInputRedirected(!IsConsole(owner.dos(), platform::kStandardInput)),
      W(std::max(1, owner.display().Width())),
      H(std::max(2, owner.display().Height())) {
  // The cursor matters only while printing goes to the display; Clear sets
  // its own.
  if (!isOutputRedirected) {
    platform::CellPosition at = owner.display().Cursor();
    row = std::clamp(at.row + 1, 1, H);
    column = std::clamp(at.column + 1, 1, W);
    if (row == H) {
      scrollBeforeFirstOutput = true;
      row = H - 1;
    }
  }
}

void Console::Print(std::string_view text, PrintEnding ending) {
  int c0 = CurrentColumn() - 1;
  if (!text.empty() && (text.size() >= kLongText || static_cast<int>(text.size()) > W - c0)) {
    if (c0 != 0) EmitLineEnd();
  }
  EmitBytes(text);
  switch (ending) {
    case PrintEnding::LineEnd:
      EmitLineEnd();
      break;
    case PrintEnding::SameLine:
      break;
    case PrintEnding::NextZone: {
      c0 = CurrentColumn() - 1;
      int s = kZoneWidth - c0 % kZoneWidth;
      if (s + kZoneWidth > W - c0) {
        if (c0 != 0) EmitLineEnd();
      } else {
        EmitBytes(std::string_view("              ", static_cast<std::size_t>(s)));
      }
      break;
    }
  }
  if (!isOutputRedirected) MoveDisplayCursor();
}

void Console::Bell() { program.dos().DirectConsoleOutput(0x07); }

void Console::Clear() {
  ClearDisplay();
  MoveDisplayCursor();
}

std::uint8_t Console::WaitKey() {
  if (isInputRedirected) {
    std::uint8_t byte = 0;
    std::size_t got = 0;
    platform::Status status =
        program.dos().Read(platform::kStandardInput, std::span(&byte, 1), &got);
    if (!status.ok() || got == 0) program.End(ExitStatus::kFailure);
    return byte;
  }
  platform::Keyboard& keyboard = program.keyboard();
  bool enhanced = keyboard.IsEnhanced();
  for (;;) {
    if (!keyboard.KeyWaiting()) continue;
    if (std::optional<std::uint8_t> byte = KeyByte(keyboard.ReadKey(), enhanced)) return *byte;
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

void Console::EmitToRedirected(std::string_view bytes) {
  platform::Dos& dos = program.dos();
  auto write = [&dos](std::uint8_t b) {
    std::size_t taken = 0;
    // A failed write to redirected output is ignored: the text is lost.
    (void)dos.Write(platform::kStandardOutput, std::span(&b, 1), &taken);
  };
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    if (b == 0x0D || b == 0x0A) {
      write(0x0D);
      write(0x0A);
      redirectColumn = 1;
      continue;
    }
    write(b);
    if (b == 0x09) {
      redirectColumn = ((redirectColumn - 1) / 8 + 1) * 8 + 1;
    } else if (b == 0x0B || b == 0x0C) {
      redirectColumn = 1;
    } else {
      ++redirectColumn;
    }
  }
}

void Console::EmitToDisplay(std::string_view bytes) {
  if (scrollBeforeFirstOutput) {
    scrollBeforeFirstOutput = false;
    program.display().ScrollUp(0, H - 2, kAttribute);
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint8_t b = data[i];
    if (!IsActingControl(b)) {
      std::size_t end = i + 1;
      while (end < bytes.size() && !IsActingControl(data[end])) ++end;
      PutGlyphs(data + i, end - i);
      i = end;
      continue;
    }
    ++i;
    switch (b) {
      case 0x07:
        Bell();
        break;
      case 0x09: {
        // Blanks up to the next tab stop. A display narrower than eight
        // columns has no stop after its first column: there the tab ends
        // with its row, or it would never end.
        static constexpr std::uint8_t kBlank = ' ';
        do {
          PutGlyphs(&kBlank, 1);
        } while ((column - 1) % 8 != 0 && !(W < 8 && column == W + 1));
        break;
      }
      case 0x0A:
      case 0x0D:
        NewLineStep();
        break;
      case 0x0B:
        row = 1;
        column = 1;
        break;
      case 0x0C:
        ClearDisplay();
        break;
      case 0x1C:
        if (column < W) {
          ++column;
        } else if (row < H - 1) {
          ++row;
          column = 1;
        } else {
          column = W;
        }
        break;
      case 0x1D:
        column = std::min(column, W);
        if (column > 1) {
          --column;
        } else if (row > 1) {
          --row;
          column = W;
        }
        break;
      case 0x1E:
        if (row > 1) --row;
        break;
      case 0x1F:
        if (row < H - 1) ++row;
        break;
      default:
        break;
    }
  }
}

// Glyphs go into the row in blocks: as many as fit before column W + 1, then
// the new-line step, then the next block.
void Console::PutGlyphs(const std::uint8_t* glyphs, std::size_t count) {
  while (count > 0) {
    if (column == W + 1) NewLineStep();
    std::size_t room = static_cast<std::size_t>(W + 1 - column);
    std::size_t block = std::min(room, count);
    program.display().WriteCells({row - 1, column - 1}, std::span(glyphs, block), kAttribute);
    column += static_cast<int>(block);
    glyphs += block;
    count -= block;
  }
}

void Console::NewLineStep() {
  column = 1;
  if (row < H - 1) {
    ++row;
  } else {
    program.display().ScrollUp(0, H - 2, kAttribute);
  }
}

void Console::ClearDisplay() {
  platform::Display& display = program.display();
  display.BlankRows(0, H - 2, kAttribute);
  display.BlankRows(H - 1, H - 1, kAttribute);
  row = 1;
  column = 1;
  scrollBeforeFirstOutput = false;
}

void Console::MoveDisplayCursor() {
  program.display().SetCursor({row - 1, std::min(column, W) - 1});
}

}  // namespace doorhop::textio
