#include "platform/shared/dos_path.h"

#include <algorithm>
#include <array>

namespace doorhop::platform::shared {
namespace {

// Takes the next component off the front of `rest`, with the separator
// after it; `*last` tells whether it was the last one.
std::string_view NextComponent(std::string_view* rest, bool* last) {
  std::size_t end = 0;
  while (end < rest->size() && !IsDosSeparator((*rest)[end])) ++end;
  std::string_view component = rest->substr(0, end);
  *last = end == rest->size();
  rest->remove_prefix(*last ? end : end + 1);
  return component;
}

// The components of the drive's current directory, which a relative path
// starts from. They are the machine's own and are taken as it gives them.
Status AddCurrentDirectory(Dos& dos, char drive, std::vector<std::string>* components) {
  std::string current;
  Status status = dos.CurrentDirectory(drive, &current);
  if (!status.ok()) return status;
  std::string_view rest = current;
  bool last = false;
  while (!rest.empty()) components->emplace_back(NextComponent(&rest, &last));
  return Status::Ok();
}

// DOS finds the file DOOR for "DOOR." (ParseDosPath says which dots stay).
std::string_view WithoutEmptyExtension(std::string_view component) {
  if (component.size() >= 2 && component.front() != '.' &&
      component.find('.') == component.size() - 1) {
    component.remove_suffix(1);
  }
  return component;
}

// Applies one component of a path to `components`: "." is dropped, ".."
// drops the component before it, a name ending in a dot loses the dot.
// False when the component cannot stand in a path: empty, ".." above the
// root, or a byte no name may hold.
bool AddComponent(std::string_view component, bool last, std::vector<std::string>* components) {
  if (component.empty()) return false;
  if (component == ".") return true;
  if (component == "..") {
    if (components->empty()) return false;
    components->pop_back();
    return true;
  }
  std::string_view checked = component;
  if (last && checked.back() == ':' && DeviceNamed(checked) != DosDevice::kNone) {
    checked.remove_suffix(1);  // a device name's closing colon
  }
  for (char c : checked) {
    if (IsForbiddenInName(static_cast<unsigned char>(c))) return false;
  }
  components->emplace_back(WithoutEmptyExtension(component));
  return true;
}

}  // namespace

// A bit for each byte below 80h: every one below 20h, and these.
constexpr std::array<std::uint32_t, 4> kForbiddenInName = [] {
  std::array<std::uint32_t, 4> bits{0xFFFFFFFF};
  for (char c : std::string_view("\"*+,:;<=>?[]|")) {
    auto b = static_cast<unsigned char>(c);
    bits[b / 32u] |= 1u << b % 32u;
  }
  return bits;
}();

bool IsForbiddenInName(unsigned char b) {
  return b < 0x80 && (kForbiddenInName[b / 32u] >> b % 32u & 1) != 0;
}

bool IsDosName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::size_t nameLength = std::min(dot, name.size());
  if (nameLength == 0 || nameLength > 8) return false;
  if (dot != std::string_view::npos) {
    std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > 3 ||
        extension.find('.') != std::string_view::npos) {
      return false;
    }
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    return IsForbiddenInName(static_cast<unsigned char>(c)) || IsDosSeparator(c);
  });
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperDosChar(a[i]) != UpperDosChar(b[i])) return false;
  }
  return true;
}

std::string UpperDosName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperDosChar(c);
  return upper;
}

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

Status ParseDosPath(std::string_view path, Dos& dos, std::string_view context, DosPath* parsed) {
  DosPath result;
  std::string_view rest = path;
  if (HasDrivePrefix(rest)) {
    result.drive = DriveOfLetter(rest[0]);
    if (result.drive == 0) return Status::Refused(Refusal::kInvalidDrive, context);
    rest.remove_prefix(2);
  } else {
    result.drive = dos.CurrentDrive();
  }
  if (rest.empty()) return Status::Refused(Refusal::kPathNotFound, context);

  if (IsDosSeparator(rest.front())) {
    rest.remove_prefix(1);
  } else {
    Status status = AddCurrentDirectory(dos, result.drive, &result.components);
    if (!status.ok()) return status;
  }
  for (bool last = false; !last;) {
    std::string_view component = NextComponent(&rest, &last);
    if (!AddComponent(component, last, &result.components)) {
      return Status::Refused(Refusal::kPathNotFound, context);
    }
  }
  if (!result.components.empty()) {
    result.device = DeviceNamed(result.components.back());
  }
  *parsed = std::move(result);
  return Status::Ok();
}

}  // namespace doorhop::platform::shared
