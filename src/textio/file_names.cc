#include "textio/file_names.h"

#include <array>
#include <vector>

#include "platform/dos_path.h"

namespace doorhop::textio {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

NamedDevice DeviceOf(std::string_view path) {
  if (path.size() < 5 || path[4] != ':') return NamedDevice::kNone;
  static constexpr std::array<std::pair<std::string_view, NamedDevice>, 9> kDevices = {{
      {"KYBD", NamedDevice::kKeyboard}, {"SCRN", NamedDevice::kScreen},
      {"CONS", NamedDevice::kConsole}, {"COM1", NamedDevice::kCom1},
      {"COM2", NamedDevice::kCom2}, {"LPT1", NamedDevice::kLpt1},
      {"LPT2", NamedDevice::kLpt2}, {"LPT3", NamedDevice::kLpt3},
      {"PIPE", NamedDevice::kPipe},
  }};
  for (const auto& [name, device] : kDevices) {
    if (platform::SameDosName(path.substr(0, 4), name)) return device;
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

}  // namespace

CompletedPath CompletePath(platform::Dos& dos, std::string_view path) {
  if (path.empty()) return Bad("an empty file name");
  if (NamedDevice device = DeviceOf(path); device != NamedDevice::kNone) {
    CompletedPath result;
    result.kind = CompletedPath::Kind::kDevice;
    result.device = device;
    return result;
  }

  char drive;
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = path[0];
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') return Bad("a drive that is no letter");
    rest.remove_prefix(2);
  } else {
    drive = dos.CurrentDrive();
  }

  std::string full;
  if (rest.empty() || !IsSeparator(rest.front())) {
    std::string current;
    platform::Status status = dos.CurrentDirectory(drive, &current);
    if (!status.ok()) {
      CompletedPath result;
      result.kind = CompletedPath::Kind::kDeviceUnavailable;
      result.problem = status.message();
      return result;
    }
    full = "\\" + current;
    if (!current.empty()) full += '\\';
    full += rest;
  } else {
    full = rest;
  }

  for (char& c : full) {
    if (platform::IsForbiddenInName(static_cast<unsigned char>(c))) {
      return Bad("a byte no file name may hold");
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }

  // `full` begins with the root's separator; the pieces follow it.
  std::vector<Piece> pieces;
  std::size_t i = 1;
  while (i <= full.size()) {
    std::size_t end = i;
    while (end < full.size() && !IsSeparator(full[end])) ++end;
    std::string_view component(full.data() + i, end - i);
    char separator = end < full.size() ? full[end] : 0;
    if (end == full.size() && component.empty() && i == full.size()) break;
    if (component == ".") {
      // dropped, with its separator
    } else if (component == "..") {
      if (pieces.empty()) return Bad("\"..\" above the root");
      pieces.pop_back();
    } else if (component.empty()) {
      pieces.push_back({std::string(), separator});
    } else {
      std::string shaped;
      if (!ShapeComponent(component, &shaped)) return Bad("a component that breaks the 8.3 rules");
      pieces.push_back({std::move(shaped), separator});
    }
    i = end + 1;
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

PathToOpen CompletePathOrFail(Program& program, std::string_view path,
                              platform::Access access) {
  CompletedPath completed = CompletePath(program.dos(), path);
  std::string quoted(1, '"');
  quoted.append(path).push_back('"');
  switch (completed.kind) {
    case CompletedPath::Kind::kPath:
      return PathToOpen{std::move(completed.path), false};
    case CompletedPath::Kind::kBadName:
      program.Fail("bad file name " + quoted + ": " + completed.problem);
    case CompletedPath::Kind::kDeviceUnavailable:
      program.Fail("open " + quoted + ": " + completed.problem);
    case CompletedPath::Kind::kDevice:
      break;
  }
  bool reading = access == platform::Access::kRead;
  switch (completed.device) {
    case NamedDevice::kConsole:
      return PathToOpen{"CON", true};
    case NamedDevice::kKeyboard:
      if (reading) return PathToOpen{"CON", true};
      program.Fail("open " + quoted + ": the keyboard cannot be written to");
    case NamedDevice::kScreen:
      if (!reading) return PathToOpen{"CON", true};
      program.Fail("open " + quoted + ": the screen cannot be read from");
    default:
      program.Fail("open " + quoted + ": device not available");
  }
}

}  // namespace doorhop::textio
