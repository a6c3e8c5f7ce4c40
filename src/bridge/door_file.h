// The door file (DOOR.SYS) that the calling BBS writes before it runs a
// door. Its item 1 is the port ("COM0:" for a caller at the local console),
// item 2 the connect rate, item 5 the port rate and item 10 the caller's
// name. Nothing after item 10 is read.
#ifndef DOORHOP_BRIDGE_DOOR_FILE_H_
#define DOORHOP_BRIDGE_DOOR_FILE_H_

#include "bridge/records.h"
#include "textio/console.h"
#include "textio/program.h"

namespace doorhop::bridge {

/// Reads item 1 of the door file into door.port. Failures go to
/// Program::Fail.
void ReadDoorPort(textio::Program& program, const BridgeConfig& config, DoorInfo& door);

/// Reads the door file again from its start, items 1 to 10, into the other
/// fields of `door` (item 1 is dropped: door.port keeps its value), then,
/// when the configuration asks for it, prints who is passed on at what rate
/// and rings the bell three times. door.userNameIsWholeLine is set only when
/// items 1 to 10 were each a whole line of the file (ItemReader::Placement)
/// and item 10 is as written. Every item is read before anything is
/// printed; failures go to Program::Fail.
void ReadDoorInfo(textio::Program& program, textio::Console& console, const BridgeConfig& config,
                  DoorInfo& door);

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_DOOR_FILE_H_
