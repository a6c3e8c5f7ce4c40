#include "textio/key_map.h"

namespace doorhop::textio {
namespace {

// Scan codes of the keys without a character that end the wait with 00h.
bool GivesZeroByte(std::uint8_t scan) {
  if (scan >= 0x3B && scan <= 0x44) return true;  // F1 to F10
  if (scan >= 0x54 && scan <= 0x71) return true;  // F1 to F10 with Shift, Ctrl, Alt
  if (scan >= 0x85 && scan <= 0x8C) return true;  // F11, F12 alone and with them
  if (scan >= 0x10 && scan <= 0x19) return true;  // Alt with Q to P
  if (scan >= 0x1E && scan <= 0x26) return true;  // Alt with A to L
  if (scan >= 0x2C && scan <= 0x32) return true;  // Alt with Z to M
  if (scan >= 0x78 && scan <= 0x83) return true;  // Alt with 1 to 0, minus, equals
  if (scan >= 0x73 && scan <= 0x77) return true;  // Ctrl with Left, Right, End, PgDn, Home
  switch (scan) {
    case 0x0F:  // Shift-Tab
    case 0x47: case 0x48: case 0x49:  // Home, Up, Page Up
    case 0x4B: case 0x4D:             // Left, Right
    case 0x4F: case 0x50: case 0x51:  // End, Down, Page Down
    case 0x52: case 0x53:             // Insert, Delete
    case 0x72:                        // Ctrl-PrtSc
    case 0x84:                        // Ctrl-Page Up
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::uint8_t> KeyByte(platform::KeyWord key, bool enhanced) {
  if (key == 0x0000) return 0x00;  // Ctrl-Break
  auto character = static_cast<std::uint8_t>(key & 0xFF);
  auto scan = static_cast<std::uint8_t>(key >> 8);
  bool extraKey = enhanced && (character == 0xE0 || character == 0xF0) && scan != 0;
  if (character != 0 && !extraKey) return character;
  if (GivesZeroByte(scan)) return 0x00;
  return std::nullopt;
}

}  // namespace doorhop::textio
