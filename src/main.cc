// doorhop: passes a caller from the BBS on to WWIV. Reads DOORHOP.CFG and
// the caller's DOOR.SYS and writes WWIV.BAT. Arguments are ignored.
#include "bridge/run_sequence.h"
#include "platform/platform.h"

int main() { doorhop::bridge::RunBridge(doorhop::platform::ThisMachine()); }
