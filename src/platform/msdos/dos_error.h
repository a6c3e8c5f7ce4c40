// The one place where a DOS error becomes a refusal.
#ifndef DOORHOP_PLATFORM_MSDOS_DOS_ERROR_H_
#define DOORHOP_PLATFORM_MSDOS_DOS_ERROR_H_

#include <cstdint>
#include <string_view>

#include "platform/status.h"

namespace doorhop::platform::msdos {

/// DOS's extended error 53h: a critical error that the program's handler
/// answered "fail" (runtime/runtime.h, TakeCriticalError).
inline constexpr std::uint16_t kFailedOnCriticalError = 0x53;

/// The extended error (INT 21h 59h) that a critical error's code stands
/// for: 0 (write-protected) is 13h, ..., 0Ch (general failure) is 1Fh.
inline std::uint16_t ExtendedErrorOfCritical(int critical) {
  return static_cast<std::uint16_t>(0x13 + critical);
}

/// The error a call really met: `error`, or, when that is 53h and a
/// critical error came (`criticalError` >= 0), the error it stands for.
inline std::uint16_t WithCriticalError(std::uint16_t error, int criticalError) {
  if (error == kFailedOnCriticalError && criticalError >= 0) {
    return ExtendedErrorOfCritical(criticalError);
  }
  return error;
}

/// DOS's sharing and lock violations: another program holds the file.
inline bool IsHeldElsewhere(std::uint16_t error) { return error == 0x20 || error == 0x21; }

/// The refusal for DOS's extended error `error` in a call named by
/// `context`; an error with no refusal of its own is kGeneralFailure. The
/// message keeps DOS's number ("DOS error 15h").
Status DosRefusal(std::uint16_t error, std::string_view context);

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_DOS_ERROR_H_
