#include "platform/host/terminal/host_keyboard.h"

#include "platform/host/terminal/cursor_report.h"
#include "platform/host/terminal/key_decoder.h"

namespace doorhop::platform::host::terminal {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int kEscapeWaitMs = 50;
constexpr int kPollMs = 100;
// No key's sequence is longer: bytes that would make one longer, which no
// terminal sends for a key, are taken as they are.
constexpr std::size_t kLongestKeySequence = 64;

}  // namespace

// Decodes the key at the start of what was typed and takes its bytes, and
// only those; false when they begin a key that is not complete yet.
bool HostKeyboard::TakeFirstKey(bool complete) {
  std::string& typed = terminal.input();
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
  DecodedKey decoded =
      DecodeKey(bytes, complete, terminal.characterSet(), terminal.CursorAnswerOutstanding());
  if (decoded.consumed == 0) return false;
  if (decoded.cursorReport) {
    terminal.CursorAnswerArrived();
  } else {
    key = decoded.key;
  }
  typed.erase(0, decoded.consumed);
  return true;
}

bool HostKeyboard::KeyWaiting() {
  if (key) return true;
  std::string& typed = terminal.input();
  if (inputEnded && typed.empty()) return false;
  terminal.EnterRaw();
  if (typed.empty()) {
    inputEnded = !terminal.ReadInputByte(kPollMs);
    if (typed.empty()) return false;
  }
  // One byte at a time, only while the bytes so far begin a key and do not
  // end it yet; after the end, what is there is all there is.
  while (!TakeFirstKey(/*complete=*/inputEnded)) {
    std::size_t held = typed.size();
    if (held < kLongestKeySequence) {
      inputEnded = !terminal.ReadInputByte(kEscapeWaitMs);
      if (typed.size() > held) continue;
      // Nothing more came: the key is what is there. But the rest of a late
      // cursor answer comes when it comes.
      if (!inputEnded && terminal.CursorAnswerOutstanding() && BeginsCursorReport(typed)) {
        return false;
      }
    }
    TakeFirstKey(/*complete=*/true);
    break;
  }
  return key.has_value();
}

KeyWord HostKeyboard::ReadKey() {
  KeyWord taken = *key;
  key.reset();
  terminal.LeaveRaw();
  return taken;
}

}  // namespace doorhop::platform::host::terminal
