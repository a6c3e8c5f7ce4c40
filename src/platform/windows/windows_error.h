// Windows's error codes as the seam's refusals (platform/status.h).
#ifndef DOORHOP_PLATFORM_WINDOWS_WINDOWS_ERROR_H_
#define DOORHOP_PLATFORM_WINDOWS_WINDOWS_ERROR_H_

#include <windows.h>

#include <string_view>

#include "platform/status.h"

namespace doorhop::platform::windows {

/// A refusal for the Win32 error `error`: the refusal it is, or `fallback`
/// for an error that has no refusal of its own; the error's number is the
/// detail.
Status WindowsError(DWORD error, std::string_view context, Refusal fallback);

/// The same for an NTSTATUS of the native calls.
Status NtError(LONG status, std::string_view context, Refusal fallback);

/// The Win32 error of an NTSTATUS.
DWORD Win32ErrorOf(LONG status);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_WINDOWS_ERROR_H_
