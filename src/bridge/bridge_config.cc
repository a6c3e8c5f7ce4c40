/*
 * Turns the configuration file into a BridgeConfig in one forward pass: the items come in fixed
 * order, and item 3 already decides whether the heading and each later pair are printed.
 */
#include "bridge/bridge_config.h"

#include "textio/item_reader.h"

namespace doorhop::bridge {

using textio::PrintEnding;
using namespace std::string_view_literals;

bool IsYesFlag(std::string_view flag) { return flag == "Y"sv || flag == "y"sv; }

void ReadBridgeConfig(textio::Program& program, textio::Console& console, BridgeConfig& config) {
  textio::ItemReader reader(program);
  reader.Open(kConfigFileName);
  reader.ReadItem(config.doorFilePath);
  reader.ReadItem(config.wwivDirectory);
  reader.ReadItem(config.showListFlag);
  bool listing = IsYesFlag(config.showListFlag);
  if (listing) {
    console.Print("READING FILE OF USERS WITH FAST LOG-ON ACCESS AND THEIR NUMBER"sv,
                  PrintEnding::LineEnd);
  }
  reader.ReadItem(config.showNoticeFlag);

  FastLogonTable& table = config.fastLogon;
  // Slots are filled from 1, so ten pairs leave nextSlot at 11. The capacity is tested first: a
  // full table ends the loop without asking the reader for more.
  while (table.nextSlot <= FastLogonTable::kCapacity && !reader.AtEnd()) {
    FastLogonEntry& entry = table.slots[static_cast<std::size_t>(table.nextSlot)];
    reader.ReadItem(entry.name);
    reader.ReadItem(entry.userNumber);
    if (listing) {
      console.Print(entry.name, PrintEnding::NextZone);
      console.Print(entry.userNumber, PrintEnding::LineEnd);
    }
    ++table.nextSlot;
  }
  reader.Close();
}

}  // namespace doorhop::bridge
