// The one place where a host error number becomes a refusal.
#ifndef DOORHOP_PLATFORM_HOST_FILES_HOST_ERROR_H_
#define DOORHOP_PLATFORM_HOST_FILES_HOST_ERROR_H_

#include <string_view>

#include "platform/status.h"

namespace doorhop::platform::host::files {

/// The refusal for the host's `error` (an errno value) in a call named by
/// `context`; an error with no refusal of its own becomes `fallback`. The
/// message keeps the host's own reason.
Status HostError(int error, std::string_view context, Refusal fallback);

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_HOST_ERROR_H_
