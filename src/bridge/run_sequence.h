// The program's only driver: the banner, the configuration, the door file,
// the local or remote launch command, the batch file, the end.
#ifndef DOORHOP_BRIDGE_RUN_SEQUENCE_H_
#define DOORHOP_BRIDGE_RUN_SEQUENCE_H_

#include "platform/platform.h"

namespace doorhop::bridge {

/// Runs the whole job once on `platform` and ends the program: status 0
/// when WWIV.BAT was written, 1 when a failure ended it.
[[noreturn]] void RunBridge(platform::Platform platform);

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_RUN_SEQUENCE_H_
