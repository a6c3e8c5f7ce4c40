// The Linux host behind the platform seam, set up from the environment.
#ifndef DOORHOP_PLATFORM_HOST_HOST_PLATFORM_H_
#define DOORHOP_PLATFORM_HOST_HOST_PLATFORM_H_

#include "platform/platform.h"

namespace doorhop::platform::host {

/// The host's services, made on the first call and kept for the process.
/// Drives come from the environment (platform/host/host_dos.h); the display
/// and keyboard are the terminal's, when there is one; the memory is the C++
/// runtime's, with the new handler set (platform/host/host_memory.h).
Platform HostPlatform();

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_HOST_PLATFORM_H_
