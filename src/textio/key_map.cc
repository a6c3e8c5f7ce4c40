#include "textio/key_map.h"

#include "platform/pc_key_words.h"

namespace doorhop::textio {
namespace {

using namespace platform;

bool InRun(std::uint8_t scan, std::uint8_t first, std::size_t count) {
  return scan >= first && scan < first + count;
}

bool IsFunctionKey(std::uint8_t scan, FunctionKeyScans scans, int count) {
  for (std::uint8_t first : {scans.plain, scans.shift, scans.ctrl, scans.alt}) {
    if (InRun(scan, first, static_cast<std::size_t>(count))) return true;
  }
  return false;
}

// Scan codes of the keys without a character that end the wait with 00h.
bool GivesZeroByte(std::uint8_t scan) {
  if (IsFunctionKey(scan, kF1Scans, kF1ToF10) || IsFunctionKey(scan, kF11Scans, kF11ToF12)) {
    return true;
  }
  for (const KeyRow& row : kLetterRows) {
    if (InRun(scan, row.firstScan, row.keys.size())) return true;  // Alt with a letter
  }
  if (InRun(scan, kAltTopRow.firstScan, kAltTopRow.keys.size())) return true;
  for (const EditingKeyScans& key : kEditingKeys) {
    if (scan == key.plain) return true;
  }
  // Ctrl with the editing keys that the PC keyboard had before the
  // enhanced one; Ctrl with the others is an enhanced extra.
  for (const EditingKeyScans& key :
       {kLeftKey, kRightKey, kEndKey, kPageDownKey, kHomeKey, kPageUpKey}) {
    if (scan == key.ctrl) return true;
  }
  return scan == ScanOf(kShiftTab) || scan == ScanOf(kCtrlPrtSc);
}

}  // namespace

std::optional<std::uint8_t> KeyByte(platform::KeyWord key, bool enhanced) {
  if (key == kCtrlBreak) return 0x00;
  std::uint8_t character = CharacterOf(key);
  std::uint8_t scan = ScanOf(key);
  bool extraKey = enhanced && scan != 0 &&
                  (character == kExtraKeyCharacter || character == kEnhancedMarkCharacter);
  if (character != 0 && !extraKey) return character;
  if (GivesZeroByte(scan)) return 0x00;
  return std::nullopt;
}

}  // namespace doorhop::textio
