#include "bridge/launch_command.h"

#include <string>

#include "textio/message_text.h"
#include "textio/text_writer.h"

namespace doorhop::bridge {
namespace {

using namespace std::string_view_literals;

// A byte that would make a value more than the one argument of its switch:
// what the command interpreter reads as more than text (a line break or
// other control byte, DEL among them, a pipe, a redirection, a command
// separator, an escape, the start of a variable), and what starts another
// argument or switch of BBS.COM (a blank, a slash): a rate of "38400 /V1"
// would log a caller on as user 1.
bool IsUnsafeInCommand(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == '|' || b == '<' || b == '>' || b == '&' || b == '^' ||
         b == '%' || b == ' ' || b == '/';
}

void CheckSafe(textio::Program& program, std::string_view what, std::string_view value) {
  for (char c : value) {
    if (IsUnsafeInCommand(static_cast<unsigned char>(c))) {
      program.Fail({"the ", what, " holds a byte that cannot go on the WWIV command line"});
    }
  }
}

// Empty for slots past the table: slot nextSlot may be one past slot 10.
std::string_view NameInSlot(const FastLogonTable& table, int slot) {
  if (slot > FastLogonTable::kCapacity) return {};
  return table.slots[static_cast<std::size_t>(slot)].name;
}

// The caller's entry in the fast log-on table as BuildRemoteCommand
// searches it, or null.
const FastLogonEntry* FastLogonEntryOfCaller(const FastLogonTable& table, const DoorInfo& door) {
  if (!door.userNameIsWholeLine) return nullptr;
  for (int slot = 0; slot <= table.nextSlot; ++slot) {
    if (NameInSlot(table, slot) == door.userName) {
      return &table.slots[static_cast<std::size_t>(slot)];
    }
  }
  return nullptr;
}

void CheckSafeOnTheCommandLine(textio::Program& program, const DoorInfo& door,
                               const FastLogonEntry* entry) {
  CheckSafe(program, "connect rate"sv, door.connectRate);
  CheckSafe(program, "port rate"sv, door.portRate);
  if (entry != nullptr) CheckSafe(program, "user number"sv, entry->userNumber);
}

LaunchCommand JoinRemoteCommand(textio::Program& program, const DoorInfo& door,
                                const FastLogonEntry* entry) {
  std::string_view pieces[] = {"BBS.COM /B"sv,
                               door.connectRate,
                               " /S"sv,
                               door.portRate,
                               " /O /H"sv,
                               entry ? " /V"sv : ""sv,
                               entry ? std::string_view(entry->userNumber) : ""sv};
  LaunchCommand command;
  for (std::string_view piece : pieces) {
    if (command.size() + piece.size() > kMaxCommandLength) {
      program.Fail(
          {"the WWIV command would be longer than ", textio::Decimal(kMaxCommandLength), " bytes"});
    }
    program.Append(command, piece, "the WWIV command"sv);
  }
  return command;
}

}  // namespace

LaunchCommand BuildLocalCommand() { return "BBS.COM /O  /M /V1"; }

LaunchCommand BuildRemoteCommand(textio::Program& program, const FastLogonTable& table,
                                 const DoorInfo& door) {
  const FastLogonEntry* entry = FastLogonEntryOfCaller(table, door);
  CheckSafeOnTheCommandLine(program, door, entry);
  return JoinRemoteCommand(program, door, entry);
}

void WriteBatchFile(textio::Program& program, std::string_view wwivDirectory,
                    const LaunchCommand& command) {
  std::string path(wwivDirectory);
  path += "\\WWIV.BAT"sv;
  // A batch file cut off inside its command could start WWIV as another
  // user (/V1 of /V15): one whose writing fails is cut back to nothing.
  // Should the cut be refused too, it may keep part of the command, and the
  // run's exit status (1, as every failure) is all that keeps the door
  // script from running it.
  textio::TextWriter writer(program);
  writer.Open(path, textio::TextWriter::OnFailedWrite::kCutBack);
  writer.WriteLine("@echo off"sv);
  writer.WriteLine(command);
  writer.Close();
}

}  // namespace doorhop::bridge
