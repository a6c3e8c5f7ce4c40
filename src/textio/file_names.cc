#include "textio/file_names.h"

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

bool HoldsForbiddenByte(std::string_view text) {
  for (char c : text) {
    if (platform::shared::IsForbiddenInName(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// For each byte, the letter it is upper-cased, as UpperDosChar does; 0
// for any byte that is no letter. One look-up tells the letters, most
// bytes of a path, from the rest, which UpperDosChar leaves as they are.
constexpr std::array<char, 256> kUpperLetter = [] {
  std::array<char, 256> upper{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    upper[static_cast<std::size_t>(c)] = static_cast<char>(c);
    upper[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<char>(c);
  }
  return upper;
}();

char UpperLetter(char c) { return kUpperLetter[static_cast<unsigned char>(c)]; }

constexpr std::string_view kForbiddenByte = "a byte no file name may hold";
constexpr std::string_view kNot83 = "a component that breaks the 8.3 rules";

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
  // `endSeparator` (0: none), in one pass that shapes, upper-cases and
  // checks each byte; false on a bad name, with `*problem`. A byte no
  // name may hold is found with the first problem the pass meets, which
  // may be another: the caller looks for such a byte again then.
  bool AddAll(std::string_view text, char endSeparator, std::string_view* problem);

  // The completed path into `*path`: unless the path ends in a separator,
  // without the pieces of a separator alone that doubled separators leave
  // at the end, nor the separator after the last component (left by "."
  // or "..", or by a current directory that nothing follows). False when
  // it is longer than the longest path.
  bool Finish(bool endsInSeparator, PathText* path);

 private:
  static constexpr std::size_t kRoot = 3;
  // The longest the kept pieces may grow: the longest path and the
  // separator written after its last component.
  static constexpr std::size_t kKept = kMaxCompletedPath + 1;
  // The most bytes a component's shape takes: eight, a dot and three.
  static constexpr std::size_t kLongestShape = 12;

  // Drops the last piece; false when there is none. A piece that another
  // component follows ends in its separator.
  bool Pop();

  // A component is shaped where it would be kept, right after the kept
  // pieces, and then kept or only counted.
  char bytes[kKept + kLongestShape];
  std::size_t length = kRoot;
  std::size_t unkept = 0;
  // The lowest of the pieces not kept that holds a component, counted from
  // 1 among them; 0 when they are all a separator alone.
  std::size_t lowestUnkeptComponent = 0;
};

bool PathBuilder::AddAll(std::string_view text, char endSeparator, std::string_view* problem) {
  using platform::shared::IsForbiddenInName;
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next != end) {
    char* const shape = bytes + length;
    char* out = shape;
    if (*next == '.') {
      // ".", "..", or a name that begins with a dot: bad.
      const char* after = next + 1;
      if (after != end && *after == '.') ++after;
      if (after != end && !IsDosSeparator(*after)) {
        *problem = kNot83;
        return false;
      }
      bool up = after - next == 2;
      next = after == end ? end : after + 1;
      if (!up) continue;  // ".": dropped, with its separator
      if (Pop()) continue;
      *problem = "\"..\" above the root";
      return false;
    }
    // The name part: eight bytes at most; a ninth starts the extension.
    const std::size_t room = end - next > 8 ? 8 : static_cast<std::size_t>(end - next);
    std::size_t taken = 0;
    for (; taken != room; ++taken) {
      char c = next[taken];
      char upper = UpperLetter(c);
      if (upper == 0) {
        if (IsDosSeparator(c) || c == '.') break;
        if (IsForbiddenInName(static_cast<unsigned char>(c))) {
          *problem = kForbiddenByte;
          return false;
        }
        upper = c;
      }
      out[taken] = upper;
    }
    next += taken;
    out += taken;
    if (next != end && !IsDosSeparator(*next)) {
      // The extension: three bytes kept, the rest only checked.
      *out++ = '.';
      if (*next == '.') ++next;
      char* const extension = out;
      for (; next != end; ++next) {
        char c = *next;
        char upper = UpperLetter(c);
        if (upper == 0) {
          if (IsDosSeparator(c)) break;
          if (c == '.') {
            *problem = kNot83;  // a second dot
            return false;
          }
          if (IsForbiddenInName(static_cast<unsigned char>(c))) {
            *problem = kForbiddenByte;
            return false;
          }
          upper = c;
        }
        if (out - extension < 3) *out++ = upper;
      }
    }
    std::size_t shaped = static_cast<std::size_t>(out - shape);
    char separator = next != end ? *next++ : endSeparator;
    if (unkept == 0 && length + shaped + (separator != 0 ? 1 : 0) <= kKept) {
      length += shaped;
      if (separator != 0) bytes[length++] = separator;
      continue;
    }
    ++unkept;
    if (shaped != 0 && lowestUnkeptComponent == 0) lowestUnkeptComponent = unkept;
  }
  return true;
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

// Whether a completed path names the console: CON, with or without an
// extension, in any directory. Its bytes are upper-cased, byte 2 is the
// root's separator, and an extension is three bytes at most: such a last
// component starts three to seven bytes from the end, and those few
// places are looked at for a CON after a separator, rather than the
// whole component for its start.
bool NamesTheConsole(const PathText& path) {
  const char* bytes = path.data();
  std::size_t size = path.size();
  for (std::size_t back = 3; back <= 7 && back + 3 <= size; ++back) {
    const char* name = bytes + size - back;
    if (name[0] != 'C' || name[1] != 'O' || name[2] != 'N') continue;
    if ((back > 3 && name[3] != '.') || !IsDosSeparator(name[-1])) continue;
    // A separator after it ends CON.'s directory: the name is the short
    // one after it, which is no CON.
    for (const char* at = name + 4; at < bytes + size; ++at) {
      if (IsDosSeparator(*at)) return false;
    }
    return true;
  }
  return false;
}

// CompletePath's work: the kind of the answer, and with it the completed
// path, the device or the problem.
CompletedPath::Kind Complete(platform::Dos& dos, std::string_view path, PathText* completed,
                             NamedDevice* device, std::string* problem) {
  using Kind = CompletedPath::Kind;
  if (path.empty()) {
    *problem = "an empty file name";
    return Kind::kBadName;
  }
  if (*device = DeviceOf(path); *device != NamedDevice::kNone) return Kind::kDevice;

  bool ownDrive = platform::shared::HasDrivePrefix(path);
  char drive = ownDrive ? platform::shared::DriveOfLetter(path[0]) : dos.CurrentDrive();
  std::string_view rest = path;
  if (ownDrive) {
    if (drive == 0) {
      *problem = "a drive that is no letter";
      return Kind::kBadName;
    }
    rest.remove_prefix(2);
  }
  // A relative path starts at the drive's current directory.
  bool fromRoot = !rest.empty() && IsDosSeparator(rest.front());
  bool endsInSeparator = !rest.empty() && IsDosSeparator(rest.back());
  std::string current;
  if (!fromRoot) {
    if (platform::Status status = dos.CurrentDirectory(drive, &current); !status.ok()) {
      *problem = status.message();
      return Kind::kDeviceUnavailable;
    }
  }
  PathBuilder builder(drive, fromRoot ? rest.front() : '\\');
  std::string_view found;
  if (fromRoot) rest.remove_prefix(1);
  if (!builder.AddAll(current, '\\', &found) || !builder.AddAll(rest, 0, &found)) {
    // A byte no name may hold is the problem wherever it stands.
    if (HoldsForbiddenByte(current) || HoldsForbiddenByte(rest)) found = kForbiddenByte;
    *problem = found;
    return Kind::kBadName;
  }
  if (!builder.Finish(endsInSeparator, completed)) {
    *problem = "a path longer than 129 bytes";
    return Kind::kBadName;
  }
  return Kind::kPath;
}

}  // namespace

CompletedPath CompletePath(platform::Dos& dos, std::string_view path) {
  CompletedPath result;
  result.kind = Complete(dos, path, &result.path, &result.device, &result.problem);
  return result;
}

PathText CompletePathOrFail(Program& program, std::string_view path) {
  PathText completed;
  NamedDevice device = NamedDevice::kNone;
  std::string problem;
  switch (Complete(program.dos(), path, &completed, &device, &problem)) {
    case CompletedPath::Kind::kPath:
      if (NamesTheConsole(completed)) break;
      return completed;
    case CompletedPath::Kind::kBadName:
      program.Fail({"bad file name \"", path, "\": ", problem});
    case CompletedPath::Kind::kDeviceUnavailable:
      program.Fail({"open \"", path, "\": ", problem});
    case CompletedPath::Kind::kDevice:
      if (device == NamedDevice::kConsole || device == NamedDevice::kKeyboard ||
          device == NamedDevice::kScreen) {
        break;
      }
      program.Fail({"open \"", path, "\": device not available"});
  }
  program.Fail({"open \"", path, "\": the console is no file"});
}

}  // namespace doorhop::textio
