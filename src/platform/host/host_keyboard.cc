#include "platform/host/host_keyboard.h"

#include "platform/host/cursor_report.h"
#include "platform/host/key_decoder.h"

namespace doorhop::platform::host {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int kEscapeWaitMs = 50;
constexpr int kPollMs = 100;

}  // namespace

void HostKeyboard::DecodeTyped(bool complete) {
  std::string& typed = terminal.input();
  std::size_t at = 0;
  while (at < typed.size()) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(typed.data()) + at,
                           typed.size() - at);
    DecodedKey decoded = DecodeKey(bytes, complete, terminal.CursorAnswerOutstanding());
    if (decoded.consumed == 0) break;
    if (decoded.cursorReport) {
      terminal.CursorAnswerArrived();
    } else if (decoded.key) {
      keys.push_back(*decoded.key);
    }
    at += decoded.consumed;
  }
  typed.erase(0, at);
}

bool HostKeyboard::KeyWaiting() {
  if (!keys.empty()) return true;
  if (inputEnded) return false;
  terminal.EnterRaw();
  DecodeTyped(false);
  if (!keys.empty()) return true;
  inputEnded = !terminal.ReadInput(kPollMs);
  if (inputEnded) return false;
  DecodeTyped(false);
  if (keys.empty() && !terminal.input().empty()) {
    // Part of a sequence: give the rest a moment, then take what is there;
    // but the rest of a late cursor answer comes when it comes.
    inputEnded = !terminal.ReadInput(kEscapeWaitMs);
    if (inputEnded) return false;
    DecodeTyped(!terminal.CursorAnswerOutstanding() || !BeginsCursorReport(terminal.input()));
  }
  return !keys.empty();
}

KeyWord HostKeyboard::ReadKey() {
  KeyWord key = keys.front();
  keys.pop_front();
  terminal.LeaveRaw();
  return key;
}

}  // namespace doorhop::platform::host
