#include "bridge/door_file.h"

#include "bridge/bridge_config.h"
#include "textio/item_reader.h"

namespace doorhop::bridge {

using textio::PrintEnding;

void ReadDoorPort(textio::Program& program, const BridgeConfig& config, DoorInfo& door) {
  textio::ItemReader reader(program);
  reader.Open(config.doorFilePath);
  door.port = reader.ReadItem();
  reader.Close();
}

void ReadDoorInfo(textio::Program& program, textio::Console& console,
                  const BridgeConfig& config, DoorInfo& door) {
  textio::ItemReader reader(program);
  reader.Open(config.doorFilePath);
  for (int item = 1; item <= 10; ++item) {
    std::string value = reader.ReadItem();
    if (item == 2) door.connectRate = std::move(value);
    if (item == 5) door.portRate = std::move(value);
    if (item == 10) door.userName = std::move(value);
  }
  if (IsYesFlag(config.showNoticeFlag)) {
    console.Print("", PrintEnding::LineEnd);
    console.Print("DOORHOP LOGGING ", PrintEnding::SameLine);
    console.Print(door.userName, PrintEnding::SameLine);
    console.Print(" AT ", PrintEnding::SameLine);
    console.Print(door.connectRate, PrintEnding::SameLine);
    console.Print(" BAUD ONTO WWIV!", PrintEnding::LineEnd);
    console.Bell();
    console.Bell();
    console.Bell();
  }
  reader.Close();
}

}  // namespace doorhop::bridge
