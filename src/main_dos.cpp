// doorhop for DOS: the same program as src/main.cpp, on DOS's own services.
// The runtime's start-up (src/runtime/) calls DosMain.
#include "bridge/run_sequence.h"
#include "platform/msdos/msdos_platform.h"
#include "runtime/runtime.h"

void DosMain() { doorhop::bridge::RunBridge(doorhop::platform::msdos::MsDosPlatform()); }
