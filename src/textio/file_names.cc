#include "textio/file_names.h"

#include <array>
#include <vector>

#include "platform/shared/dos_path.h"

namespace doorhop::textio {
namespace {

NamedDevice DeviceOf(std::string_view path) {
  if (path.size() < 5 || path[4] != ':') return NamedDevice::kNone;
  static constexpr std::array<std::pair<std::string_view, NamedDevice>, 9> kDevices = {{
      {"KYBD", NamedDevice::kKeyboard},
      {"SCRN", NamedDevice::kScreen},
      {"CONS", NamedDevice::kConsole},
      {"COM1", NamedDevice::kCom1},
      {"COM2", NamedDevice::kCom2},
      {"LPT1", NamedDevice::kLpt1},
      {"LPT2", NamedDevice::kLpt2},
      {"LPT3", NamedDevice::kLpt3},
      {"PIPE", NamedDevice::kPipe},
  }};
  for (const auto& [name, device] : kDevices) {
    if (platform::shared::SameDosName(path.substr(0, 4), name)) return device;
  }
  return NamedDevice::kNone;
}

CompletedPath Bad(std::string problem) {
  CompletedPath result;
  result.kind = CompletedPath::Kind::kBadName;
  result.problem = std::move(problem);
  return result;
}

// One component with the separator written after it, if any.
struct Piece {
  std::string text;
  char separator;  // 0 for the last component
};

// Applies the component rules to one component other than "." and "..".
// Returns false when the component is a bad name.
bool ShapeComponent(std::string_view component, std::string* shaped) {
  if (component.front() == '.') return false;  // ".x", "...": bad after a leading dot
  shaped->clear();
  std::size_t nameLength = 0;
  bool inExtension = false;
  std::size_t extensionLength = 0;
  for (char c : component) {
    if (c == '.') {
      if (inExtension) return false;  // a second dot
      inExtension = true;
      shaped->push_back('.');
      continue;
    }
    if (!inExtension) {
      if (nameLength == 8) {
        inExtension = true;  // the ninth byte starts the extension
        shaped->push_back('.');
      } else {
        ++nameLength;
        shaped->push_back(c);
        continue;
      }
    }
    if (extensionLength < 3) shaped->push_back(c);
    ++extensionLength;
  }
  return true;
}

// `rest` (the path after its drive) from the root, beginning with the
// root's separator: a relative one gets the drive's current directory in
// front of it.
platform::Status FromRoot(platform::Dos& dos, char drive, std::string_view rest,
                          std::string* full) {
  if (!rest.empty() && platform::shared::IsDosSeparator(rest.front())) {
    *full = rest;
    return platform::Status::Ok();
  }
  std::string current;
  platform::Status status = dos.CurrentDirectory(drive, &current);
  if (!status.ok()) return status;
  *full = "\\" + current;
  if (!current.empty()) *full += '\\';
  *full += rest;
  return platform::Status::Ok();
}

// Upper-cases `full` in place; false when it holds a byte no file name may
// hold.
bool UpperCaseChecked(std::string* full) {
  for (char& c : *full) {
    if (platform::shared::IsForbiddenInName(static_cast<unsigned char>(c))) return false;
    c = platform::shared::UpperDosChar(c);
  }
  return true;
}

// The pieces of `full`, which begins with the root's separator, after the
// rules for ".", ".." and the components' 8.3 shape; a separator at the end
// stays with the piece before it. On a bad name, false and `*problem`.
bool ComponentPieces(std::string_view full, std::vector<Piece>* pieces, std::string* problem) {
  for (std::size_t i = 1; i <= full.size();) {
    std::size_t end = i;
    while (end < full.size() && !platform::shared::IsDosSeparator(full[end])) ++end;
    std::string_view component = full.substr(i, end - i);
    char separator = end < full.size() ? full[end] : 0;
    if (component.empty() && i == full.size()) break;  // after a separator at the end
    if (component == ".") {
      // dropped, with its separator
    } else if (component == "..") {
      if (pieces->empty()) {
        *problem = "\"..\" above the root";
        return false;
      }
      pieces->pop_back();
    } else if (component.empty()) {
      pieces->push_back({std::string(), separator});
    } else {
      std::string shaped;
      if (!ShapeComponent(component, &shaped)) {
        *problem = "a component that breaks the 8.3 rules";
        return false;
      }
      pieces->push_back({std::move(shaped), separator});
    }
    i = end + 1;
  }
  return true;
}

}  // namespace

CompletedPath CompletePath(platform::Dos& dos, std::string_view path) {
  if (path.empty()) return Bad("an empty file name");
  if (NamedDevice device = DeviceOf(path); device != NamedDevice::kNone) {
    CompletedPath result;
    result.kind = CompletedPath::Kind::kDevice;
    result.device = device;
    return result;
  }

  bool ownDrive = platform::shared::HasDrivePrefix(path);
  char drive = ownDrive ? platform::shared::DriveOfLetter(path[0]) : dos.CurrentDrive();
  std::string_view rest = path;
  if (ownDrive) {
    if (drive == 0) return Bad("a drive that is no letter");
    rest.remove_prefix(2);
  }
  std::string full;
  if (platform::Status status = FromRoot(dos, drive, rest, &full); !status.ok()) {
    CompletedPath result;
    result.kind = CompletedPath::Kind::kDeviceUnavailable;
    result.problem = status.message();
    return result;
  }
  if (!UpperCaseChecked(&full)) return Bad("a byte no file name may hold");
  std::vector<Piece> pieces;
  std::string problem;
  if (!ComponentPieces(full, &pieces, &problem)) return Bad(std::move(problem));
  // Unless the path itself ends in a separator, the result does not: drop
  // the empty pieces that doubled separators leave at the end, and the
  // separator after the last component (left by "." or "..", or by a
  // current directory that nothing follows).
  if (rest.empty() || !platform::shared::IsDosSeparator(rest.back())) {
    while (!pieces.empty() && pieces.back().text.empty()) pieces.pop_back();
    if (!pieces.empty()) pieces.back().separator = 0;
  }

  CompletedPath result;
  result.kind = CompletedPath::Kind::kPath;
  result.path = {drive, ':', full[0]};
  for (const Piece& piece : pieces) {
    result.path += piece.text;
    if (piece.separator != 0) result.path += piece.separator;
  }
  if (result.path.size() > kMaxCompletedPath) return Bad("a path longer than 129 bytes");
  return result;
}

std::string CompletePathOrFail(Program& program, std::string_view path, platform::Access access) {
  CompletedPath completed = CompletePath(program.dos(), path);
  switch (completed.kind) {
    case CompletedPath::Kind::kPath:
      return std::move(completed.path);
    case CompletedPath::Kind::kBadName:
      program.Fail({"bad file name \"", path, "\": ", completed.problem});
    case CompletedPath::Kind::kDeviceUnavailable:
      program.Fail({"open \"", path, "\": ", completed.problem});
    case CompletedPath::Kind::kDevice:
      break;
  }
  bool reading = access == platform::Access::kRead;
  std::string_view problem = "device not available";
  switch (completed.device) {
    case NamedDevice::kConsole:
      return "CON";
    case NamedDevice::kKeyboard:
      if (reading) return "CON";
      problem = "the keyboard cannot be written to";
      break;
    case NamedDevice::kScreen:
      if (!reading) return "CON";
      problem = "the screen cannot be read from";
      break;
    default:
      break;
  }
  program.Fail({"open \"", path, "\": ", problem});
}

}  // namespace doorhop::textio
