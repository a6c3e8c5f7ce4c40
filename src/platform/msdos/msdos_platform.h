// The DOS machine behind the platform seam, for the DOS build.
#ifndef DOORHOP_PLATFORM_MSDOS_MSDOS_PLATFORM_H_
#define DOORHOP_PLATFORM_MSDOS_MSDOS_PLATFORM_H_

#include "platform/platform.h"

namespace doorhop::platform::msdos {

/// DOS's services, made on the first call and kept for the run: the
/// display and keyboard as the BIOS reports them at that moment.
Platform MsDosPlatform();

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_MSDOS_PLATFORM_H_
