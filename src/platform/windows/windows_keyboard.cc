/*
 * Polls for one key at a time and parks it in `key` until it is read. KeyWaiting fills that slot,
 * and ReadKey empties it and restores the console mode, so ReadKey may be called only after
 * KeyWaiting has returned true. The saved mode is shared with whichever thread ends the program,
 * guarded by the atomic `modeChanged`.
 */
#include "platform/windows/windows_keyboard.h"

#include "platform/windows/break_keys.h"
#include "platform/windows/console_key.h"

namespace doorhop::platform::windows {
namespace {

constexpr DWORD kPollMs = 100;

// The event's control-key state goes to PcKeyWordOf untranslated, so the bits must agree.
static_assert(kRightAltHeld == RIGHT_ALT_PRESSED && kLeftAltHeld == LEFT_ALT_PRESSED &&
              kRightCtrlHeld == RIGHT_CTRL_PRESSED && kLeftCtrlHeld == LEFT_CTRL_PRESSED &&
              kShiftHeld == SHIFT_PRESSED && kNumLockOn == NUMLOCK_ON &&
              kEnhancedKey == ENHANCED_KEY);

bool IsConsoleInput(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

WindowsKeyboard::WindowsKeyboard() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsoleInput(input)) {
    input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ended = !IsConsoleInput(input);
}

void WindowsKeyboard::SetWaitMode() {
  // Later polls stop here; saving again would overwrite the original mode with the changed one.
  if (modeChanged) return;
  DWORD mode;
  if (!GetConsoleMode(input, &mode)) {
    ended = true;
    return;
  }
  modeBefore = mode;
  // Marked first, so that an end meanwhile sets the mode back all the same.
  modeChanged = true;
  DWORD waitMode =
      mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  if (!SetConsoleMode(input, waitMode)) modeChanged = false;
}

void WindowsKeyboard::SetModeBack() {
  // The exchange lets just one of two racing threads restore the mode.
  if (modeChanged.exchange(false)) SetConsoleMode(input, modeBefore);
}

// Reads events up to the first key press, never waiting for one.
bool WindowsKeyboard::TakeConsoleKey() {
  for (;;) {
    DWORD waiting = 0;
    INPUT_RECORD record;
    DWORD got = 0;
    // ReadConsoleInputW blocks on an empty queue, hence the count first.
    if (!GetNumberOfConsoleInputEvents(input, &waiting) ||
        (waiting > 0 && (!ReadConsoleInputW(input, &record, 1, &got) || got == 0))) {
      ended = true;
      SetModeBack();
      return false;
    }
    if (waiting == 0) return false;
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    key = PcKeyWordOf({event.bKeyDown != 0, event.wVirtualScanCode,
                       static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
    if (key) return true;
  }
}

bool WindowsKeyboard::KeyWaiting() {
  if (key) return true;
  if ((key = TakeBreakKey())) return true;
  if (ended) return false;
  SetWaitMode();
  if (!ended && TakeConsoleKey()) return true;
  if (ended) return false;
  HANDLE kept = BreakKeyKept();
  HANDLE events[] = {input, kept};
  // The result is ignored: a timeout, a break key and an event that is no key press all lead to
  // the same checks.
  WaitForMultipleObjects(kept != nullptr ? 2 : 1, events, FALSE, kPollMs);
  if ((key = TakeBreakKey())) return true;
  return TakeConsoleKey();
}

KeyWord WindowsKeyboard::ReadKey() {
  KeyWord taken = *key;
  key.reset();
  SetModeBack();
  return taken;
}

}  // namespace doorhop::platform::windows
