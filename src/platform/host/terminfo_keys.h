// The key sequences that the terminal's terminfo description gives.
#ifndef DOORHOP_PLATFORM_HOST_TERMINFO_KEYS_H_
#define DOORHOP_PLATFORM_HOST_TERMINFO_KEYS_H_

#include <string>
#include <vector>

#include "platform/host/key_decoder.h"

namespace doorhop::platform::host {

/// The cursor, editing and function keys (F1 to F12 alone and with Shift,
/// Ctrl and Alt, where the description has them) of the terminal named
/// `terminalName` (TERM), as the PC's key words. Empty when there is no
/// such description.
std::vector<TerminalKey> TerminfoKeys(const std::string& terminalName);

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_TERMINFO_KEYS_H_
