#include "bridge/door_file.h"

#include "bridge/bridge_config.h"
#include "textio/item_reader.h"

namespace doorhop::bridge {

using textio::PrintEnding;
using namespace std::string_view_literals;

void ReadDoorPort(textio::Program& program, const BridgeConfig& config, DoorInfo& door) {
  textio::ItemReader reader(program);
  reader.Open(config.doorFilePath);
  reader.ReadItem(door.port);
  reader.Close();
}

void ReadDoorInfo(textio::Program& program, textio::Console& console, const BridgeConfig& config,
                  DoorInfo& door) {
  textio::ItemReader reader(program);
  reader.Open(config.doorFilePath);
  // Item 10 is line 10 only when no earlier line was split, joined or
  // quoted; and it is the name the BBS wrote only when it is all of it.
  bool wholeLines = true;
  std::string unused;  // the items not kept, one after another
  for (int item = 1; item <= 10; ++item) {
    std::string& value = item == 2    ? door.connectRate
                         : item == 5  ? door.portRate
                         : item == 10 ? door.userName
                                      : unused;
    reader.ReadItem(value);
    textio::ItemReader::Placement placement = reader.placement();
    wholeLines = wholeLines && placement.wholeLine;
    if (item == 10) door.userNameIsWholeLine = wholeLines && placement.asWritten;
  }
  if (IsYesFlag(config.showNoticeFlag)) {
    console.Print({}, PrintEnding::LineEnd);
    console.Print("DOORHOP LOGGING "sv, PrintEnding::SameLine);
    console.Print(door.userName, PrintEnding::SameLine);
    console.Print(" AT "sv, PrintEnding::SameLine);
    console.Print(door.connectRate, PrintEnding::SameLine);
    console.Print(" BAUD ONTO WWIV!"sv, PrintEnding::LineEnd);
    console.Bell();
    console.Bell();
    console.Bell();
  }
  reader.Close();
}

}  // namespace doorhop::bridge
