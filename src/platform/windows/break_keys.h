// Ctrl-C and Ctrl-Break on the Windows console, as keys. The console does
// not queue them with the other keys: it signals them to the process, on a
// thread of its own. Ctrl-Break is always signalled, Ctrl-C while the
// console processes its input, and under wine always. While break checking
// is off, the handler of the signals (platform/windows/console_control.h)
// keeps each here for the wait for a key, which takes them first, as the
// PC's keyboard buffer keeps them then.
#ifndef DOORHOP_PLATFORM_WINDOWS_BREAK_KEYS_H_
#define DOORHOP_PLATFORM_WINDOWS_BREAK_KEYS_H_

#include <windows.h>

#include <optional>

#include "platform/keyboard.h"

namespace doorhop::platform::windows {

/// Keeps `key`, kCtrlC or kCtrlBreak (platform/pc_key_words.h), after those
/// kept before; up to 15 keys are kept, as many as the PC's keyboard buffer
/// holds, and later ones are dropped. Any thread may call it.
void KeepBreakKey(KeyWord key);

/// Takes the oldest key kept; none when none is.
std::optional<KeyWord> TakeBreakKey();

/// An event that is set each time a key is kept, so that the wait for a
/// key can wait for it beside the console's input. It lives as long as the
/// program; null when Windows could not make it.
HANDLE BreakKeyKept();

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_BREAK_KEYS_H_
