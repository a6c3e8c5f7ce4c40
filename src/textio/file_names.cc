#include "textio/file_names.h"

#include <algorithm>
#include <array>

#include "platform/shared/dos_path.h"

namespace doorhop::textio {
namespace {

using platform::shared::IsDosSeparator;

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

CompletedPath Bad(std::string_view problem) {
  CompletedPath result;
  result.kind = CompletedPath::Kind::kBadName;
  result.problem = problem;
  return result;
}

bool HoldsForbiddenByte(std::string_view text) {
  for (char c : text) {
    if (platform::shared::IsForbiddenInName(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The 8.3 shape of a component other than "." and "..", upper-cased,
// into `shaped`; its length, or 0 when the component is a bad name.
std::size_t ShapeComponent(std::string_view component, char (&shaped)[12]) {
  if (component.front() == '.') return 0;  // ".x", "...": bad after a leading dot
  std::size_t length = 0;
  std::size_t nameLength = 0;
  bool inExtension = false;
  std::size_t extensionLength = 0;
  for (char c : component) {
    c = platform::shared::UpperDosChar(c);
    if (c == '.') {
      if (inExtension) return 0;  // a second dot
      inExtension = true;
      shaped[length++] = '.';
      continue;
    }
    if (!inExtension) {
      if (nameLength == 8) {
        inExtension = true;  // the ninth byte starts the extension
        shaped[length++] = '.';
      } else {
        ++nameLength;
        shaped[length++] = c;
        continue;
      }
    }
    if (extensionLength < 3) shaped[length++] = c;
    ++extensionLength;
  }
  return length;
}

// The completed path as it is built: the drive, its colon and the root's
// separator, then the pieces, each a component and the separator written
// after it. Pieces that would take it past the longest path and one
// separator more are not kept but counted, with every piece after them:
// ".." may take them back, and pieces of a separator alone at the end are
// dropped, so the answer is the one all of them kept would give.
class PathBuilder {
 public:
  // The bytes past the root are written before they are read: not cleared.
  PathBuilder(char drive, char root) {
    bytes[0] = drive;
    bytes[1] = ':';
    bytes[2] = root;
  }

  // Applies the components of `text`, the last one followed by
  // `endSeparator` (0: none); false on a bad name, with `*problem`.
  bool AddAll(std::string_view text, char endSeparator, std::string_view* problem);

  // The completed path into `*path`: unless the path ends in a separator,
  // without the pieces of a separator alone that doubled separators leave
  // at the end, nor the separator after the last component (left by "."
  // or "..", or by a current directory that nothing follows). False when
  // it is longer than the longest path.
  bool Finish(bool endsInSeparator, PathText* path);

 private:
  static constexpr std::size_t kRoot = 3;

  bool Add(std::string_view component, char separator, std::string_view* problem);
  void Push(std::string_view text, char separator);
  // Drops the last piece; false when there is none. A piece that another
  // component follows ends in its separator.
  bool Pop();

  char bytes[kMaxCompletedPath + 1];
  std::size_t length = kRoot;
  std::size_t unkept = 0;
  // The lowest of the pieces not kept that holds a component, counted from
  // 1 among them; 0 when they are all a separator alone.
  std::size_t lowestUnkeptComponent = 0;
};

bool PathBuilder::AddAll(std::string_view text, char endSeparator, std::string_view* problem) {
  for (std::size_t i = 0; i <= text.size();) {
    std::size_t end = i;
    while (end < text.size() && !IsDosSeparator(text[end])) ++end;
    if (end == i && i == text.size()) break;  // after a separator at the end
    char separator = end < text.size() ? text[end] : endSeparator;
    if (!Add(text.substr(i, end - i), separator, problem)) return false;
    i = end + 1;
  }
  return true;
}

// Whether a completed path names the console: CON, with or without an
// extension, in any directory.
bool NamesTheConsole(std::string_view path) {
  std::size_t last = path.size();
  while (last > 0 && !platform::shared::IsDosSeparator(path[last - 1])) --last;
  return platform::shared::DeviceNamed(path.substr(last)) == platform::shared::DosDevice::kConsole;
}

bool PathBuilder::Add(std::string_view component, char separator, std::string_view* problem) {
  bool dots = !component.empty() && component.size() <= 2 && component.front() == '.' &&
              component.back() == '.';
  if (dots && component.size() == 1) return true;  // ".": dropped, with its separator
  if (dots) {                                      // ".."
    if (Pop()) return true;
    *problem = "\"..\" above the root";
    return false;
  }
  char shaped[12];
  std::size_t shapedLength = 0;
  if (!component.empty()) {
    shapedLength = ShapeComponent(component, shaped);
    if (shapedLength == 0) {
      *problem = "a component that breaks the 8.3 rules";
      return false;
    }
  }
  Push(std::string_view(shaped, shapedLength), separator);
  return true;
}

void PathBuilder::Push(std::string_view text, char separator) {
  std::size_t need = text.size() + (separator != 0 ? 1 : 0);
  if (unkept == 0 && length + need <= sizeof bytes) {
    std::copy(text.begin(), text.end(), bytes + length);
    length += text.size();
    if (separator != 0) bytes[length++] = separator;
    return;
  }
  ++unkept;
  if (!text.empty() && lowestUnkeptComponent == 0) lowestUnkeptComponent = unkept;
}

bool PathBuilder::Pop() {
  if (unkept > 0) {
    if (lowestUnkeptComponent == unkept) lowestUnkeptComponent = 0;
    --unkept;
    return true;
  }
  if (length == kRoot) return false;
  --length;
  while (length > kRoot && !IsDosSeparator(bytes[length - 1])) --length;
  return true;
}

bool PathBuilder::Finish(bool endsInSeparator, PathText* path) {
  if (!endsInSeparator) {
    if (lowestUnkeptComponent == 0) unkept = 0;
    if (unkept == 0) {
      // Byte 2, the root's separator, stops the first loop.
      while (length > kRoot && IsDosSeparator(bytes[length - 1]) &&
             IsDosSeparator(bytes[length - 2])) {
        --length;
      }
      if (length > kRoot && IsDosSeparator(bytes[length - 1])) --length;
    }
  }
  if (unkept > 0 || length > kMaxCompletedPath) return false;
  *path = PathText(std::string_view(bytes, length));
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
  // A relative path starts at the drive's current directory.
  bool fromRoot = !rest.empty() && IsDosSeparator(rest.front());
  bool endsInSeparator = !rest.empty() && IsDosSeparator(rest.back());
  std::string current;
  if (!fromRoot) {
    if (platform::Status status = dos.CurrentDirectory(drive, &current); !status.ok()) {
      CompletedPath result;
      result.kind = CompletedPath::Kind::kDeviceUnavailable;
      result.problem = status.message();
      return result;
    }
  }
  if (HoldsForbiddenByte(current) || HoldsForbiddenByte(rest)) {
    return Bad("a byte no file name may hold");
  }
  PathBuilder builder(drive, fromRoot ? rest.front() : '\\');
  std::string_view problem;
  if (fromRoot) rest.remove_prefix(1);
  if (!builder.AddAll(current, '\\', &problem) || !builder.AddAll(rest, 0, &problem)) {
    return Bad(problem);
  }
  CompletedPath result;
  if (!builder.Finish(endsInSeparator, &result.path)) return Bad("a path longer than 129 bytes");
  result.kind = CompletedPath::Kind::kPath;
  return result;
}

PathText CompletePathOrFail(Program& program, std::string_view path) {
  CompletedPath completed = CompletePath(program.dos(), path);
  switch (completed.kind) {
    case CompletedPath::Kind::kPath:
      if (NamesTheConsole(completed.path)) break;
      return completed.path;
    case CompletedPath::Kind::kBadName:
      program.Fail({"bad file name \"", path, "\": ", completed.problem});
    case CompletedPath::Kind::kDeviceUnavailable:
      program.Fail({"open \"", path, "\": ", completed.problem});
    case CompletedPath::Kind::kDevice:
      if (completed.device == NamedDevice::kConsole || completed.device == NamedDevice::kKeyboard ||
          completed.device == NamedDevice::kScreen) {
        break;
      }
      program.Fail({"open \"", path, "\": device not available"});
  }
  program.Fail({"open \"", path, "\": the console is no file"});
}

}  // namespace doorhop::textio
