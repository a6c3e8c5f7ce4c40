/*
 * Turns a DOS path into a drive, the components from that drive's root and the device that the
 * last of them names. ParseDosPath settles the drive first, since a relative path needs that
 * drive's current directory as its starting components, then adds the path's own components one by
 * one. It works on the text and asks `dos` only for the current drive and directory, so it doesn't
 * tell whether anything exists. A refusal returns before the result is moved out, which leaves
 * `*parsed` as it was.
 */
#include "platform/dos_path.h"

#include <array>

namespace doorhop::platform {
namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// The byte is unsigned so that glyphs from 80h up don't count as negative and fall under the
// control-byte test.
bool IsForbiddenInName(unsigned char b) {
  if (b < 0x20) return true;
  switch (b) {
    case '"': case '*': case '+': case ',': case ':': case ';': case '<':
    case '=': case '>': case '?': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string UpperDosName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// One trailing colon goes, then everything from the first dot, so "NUL:", "nul.txt" and "NUL" all
// name one device.
DosDevice DeviceNamed(std::string_view component) {
  if (!component.empty() && component.back() == ':') component.remove_suffix(1);
  std::string_view base = component.substr(0, component.find('.'));
  if (SameDosName(base, "NUL")) return DosDevice::kNul;
  if (SameDosName(base, "CON")) return DosDevice::kConsole;
  static constexpr std::array<std::string_view, 9> kOthers = {
      "PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  for (std::string_view other : kOthers) {
    if (SameDosName(base, other)) return DosDevice::kOther;
  }
  return DosDevice::kNone;
}

Status ParseDosPath(std::string_view path, Dos& dos, std::string_view context,
                    DosPath* parsed) {
  DosPath result;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = UpperAscii(rest[0]);
    if (letter < 'A' || letter > 'Z') {
      return Status::Refused(Refusal::kInvalidDrive, context);
    }
    result.drive = letter;
    rest.remove_prefix(2);
  } else {
    result.drive = dos.CurrentDrive();
  }
  if (rest.empty()) return Status::Refused(Refusal::kPathNotFound, context);

  if (!IsSeparator(rest.front())) {
    std::string current;
    Status status = dos.CurrentDirectory(result.drive, &current);
    if (!status.ok()) return status;
    std::string_view dir = current;
    while (!dir.empty()) {
      std::size_t end = dir.find_first_of("\\/");
      result.components.emplace_back(dir.substr(0, end));
      dir = end == std::string_view::npos ? std::string_view() : dir.substr(end + 1);
    }
  } else {
    rest.remove_prefix(1);
  }

  for (;;) {
    std::size_t end = rest.find_first_of("\\/");
    std::string_view component = rest.substr(0, end);
    bool last = end == std::string_view::npos;
    // "C:\BBS\" ends in an empty component, and "C:\" is nothing else. Refusing it here also keeps
    // back() below off an empty view.
    if (component.empty()) return Status::Refused(Refusal::kPathNotFound, context);
    if (component == ".") {
      // dropped
    } else if (component == "..") {
      // With the current directory BBS, "..\X" becomes X at the root, while "..\..\X" is refused.
      if (result.components.empty()) {
        return Status::Refused(Refusal::kPathNotFound, context);
      }
      result.components.pop_back();
    } else {
      std::string_view checked = component;
      // Only a last component that names a device may keep its colon. "NUL:" is checked as "NUL"
      // but stored with the colon, which DeviceNamed drops again.
      if (last && checked.back() == ':' && DeviceNamed(checked) != DosDevice::kNone) {
        checked.remove_suffix(1);
      }
      for (char c : checked) {
        if (IsForbiddenInName(static_cast<unsigned char>(c))) {
          return Status::Refused(Refusal::kPathNotFound, context);
        }
      }
      result.components.emplace_back(component);
    }
    if (last) break;
    rest.remove_prefix(end + 1);
  }
  if (!result.components.empty()) {
    result.device = DeviceNamed(result.components.back());
  }
  *parsed = std::move(result);
  return Status::Ok();
}

}  // namespace doorhop::platform
