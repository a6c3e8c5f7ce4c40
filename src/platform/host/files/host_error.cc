/*
 * Sorts errno values into refusals with one switch, then builds a status from the refusal, the
 * caller's context and the host's own error text.
 */
#include "platform/host/files/host_error.h"

#include <cerrno>
#include <cstring>

namespace doorhop::platform::host::files {

Status HostError(int error, std::string_view context, Refusal fallback) {
  // Starting from the caller's fallback means an unlisted error such as EIO keeps it, while
  // strerror below still gets the original number and so names the real cause.
  Refusal refusal = fallback;
  switch (error) {
    case ENOENT:
      refusal = Refusal::kFileNotFound;
      break;
    case ENOTDIR:
      refusal = Refusal::kPathNotFound;
      break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
      refusal = Refusal::kAccessDenied;
      break;
    case EROFS:
      refusal = Refusal::kWriteProtected;
      break;
    case EMFILE:
    case ENFILE:
      refusal = Refusal::kTooManyOpenFiles;
      break;
    case ENXIO:
    case ENODEV:
      refusal = Refusal::kDeviceUnavailable;
      break;
    case ENAMETOOLONG:
      refusal = Refusal::kPathNotFound;
      break;
    default:
      break;
  }
  return Status::Refused(refusal, context, std::strerror(error));
}

}  // namespace doorhop::platform::host::files
