/*
 * Sorts Win32 error codes into the seam's refusals with a single switch. Native-call statuses are
 * converted to Win32 codes first and then take the same path, so a failure gives the same refusal
 * whichever kind of call met it.
 */
#include "platform/windows/windows_error.h"

#include <winternl.h>

#include <string>

namespace doorhop::platform::windows {
namespace {

// Several codes share a refusal: ERROR_SHARING_VIOLATION (32) and ERROR_ACCESS_DENIED (5) both
// give kAccessDenied, and only the number in the detail tells them apart.
Refusal RefusalOf(DWORD error, Refusal fallback) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return Refusal::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
      return Refusal::kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DELETE_PENDING:
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
      return Refusal::kAccessDenied;
    case ERROR_INVALID_HANDLE:
      return Refusal::kInvalidHandle;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Refusal::kTooManyOpenFiles;
    case ERROR_INVALID_DRIVE:
      return Refusal::kInvalidDrive;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_UNRECOGNIZED_VOLUME:
      return Refusal::kDriveNotReady;
    case ERROR_WRITE_PROTECT:
      return Refusal::kWriteProtected;
    case ERROR_READ_FAULT:
      return Refusal::kReadFault;
    case ERROR_WRITE_FAULT:
      return Refusal::kWriteFault;
    case ERROR_GEN_FAILURE:
      return Refusal::kGeneralFailure;
    // ERROR_SUCCESS lands here too, so a zero code still becomes a refusal.
    default:
      return fallback;
  }
}

}  // namespace

Status WindowsError(DWORD error, std::string_view context, Refusal fallback) {
  return Status::Refused(RefusalOf(error, fallback), context,
                         "Windows error " + std::to_string(error));
}

// A status that Windows cannot translate becomes ERROR_MR_MID_NOT_FOUND, which the switch leaves
// to the fallback.
DWORD Win32ErrorOf(LONG status) { return RtlNtStatusToDosError(status); }

Status NtError(LONG status, std::string_view context, Refusal fallback) {
  // The detail shows the converted number, not the NTSTATUS.
  return WindowsError(Win32ErrorOf(status), context, fallback);
}

}  // namespace doorhop::platform::windows
