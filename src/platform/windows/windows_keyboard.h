// The keyboard on Windows: the console's input, read as key events and
// turned into the PC's key words (platform/windows/console_key.h), and the
// Ctrl-C and Ctrl-Break that the console signals instead
// (platform/windows/break_keys.h), which are taken first. A wait takes one
// key press and the events before it, and no more: the keys typed after it
// stay in the console's input for the next program, as in the PC's keyboard
// buffer. While the program waits, the console's input mode has processed
// input off, so that Ctrl-C is a key, and virtual-terminal input off, so
// that keys come as key events rather than as a terminal's sequences; the
// mode is set back when the key is taken and at every end.
#ifndef DOORHOP_PLATFORM_WINDOWS_WINDOWS_KEYBOARD_H_
#define DOORHOP_PLATFORM_WINDOWS_WINDOWS_KEYBOARD_H_

#include <windows.h>

#include <atomic>
#include <optional>

#include "platform/keyboard.h"

namespace doorhop::platform::windows {

class WindowsKeyboard final : public Keyboard {
 public:
  /// Takes the console's input: standard input when it is the console's,
  /// else the console's own (CONIN$). With neither there is no console
  /// input, and it has ended from the start.
  WindowsKeyboard();

  bool IsEnhanced() override { return true; }
  /// Waits up to a tenth of a second for a key when none waits.
  bool KeyWaiting() override;
  KeyWord ReadKey() override;
  /// There is no console input, or reading it has failed (the console has
  /// gone), and the key read before has been taken.
  bool InputEnded() override { return ended && !key; }

  /// Sets the console's input mode back if a wait has changed it. The ends
  /// of the program call it, also on the thread of a console event that
  /// ends it during a wait.
  void SetModeBack();

 private:
  void SetWaitMode();
  bool TakeConsoleKey();

  HANDLE input = INVALID_HANDLE_VALUE;
  bool ended = false;
  std::optional<KeyWord> key;
  std::atomic<bool> modeChanged = false;
  DWORD modeBefore = 0;  // set before modeChanged
};

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_WINDOWS_KEYBOARD_H_
