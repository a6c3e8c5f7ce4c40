/*
 * Opens entries by name relative to a directory handle through the native NtCreateFile, and
 * answers from a handle alone what an entry is, where it lies, what it lists and what it links to.
 * RealPathOf and DrivePathOf share FinalPath, which drops a trailing separator, the form IsWithin
 * needs its root in. OpenRelative opens a link itself, so its handle can go on to InfoOf and
 * ReadLinkTarget.
 */
#include "platform/windows/nt_files.h"

#include <winioctl.h>
#include <winternl.h>

#include <cstring>

namespace doorhop::platform::windows {
namespace {

// The reparse data of the two link kinds, as Windows documents its layout
// (REPARSE_DATA_BUFFER); the toolchain's user-mode headers lack it.
struct ReparseHeader {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
};
struct LinkNames {
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
};
constexpr DWORD kSymbolicLinkIsRelative = 1;  // SYMLINK_FLAG_RELATIVE

// Both give their names as byte offsets into the path buffer after them.
std::wstring NameAt(const unsigned char* paths, std::size_t pathBytes, WORD offset, WORD length) {
  // Offset and length come out of the reparse data, so a name that would run past the bytes
  // received gives an empty string. The sum is made in std::size_t: 65000 + 1000 stays 66000,
  // where a WORD would wrap.
  if (std::size_t{offset} + length > pathBytes) return {};
  std::wstring name(length / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), paths + offset, name.size() * sizeof(wchar_t));
  return name;
}

// Asks for the final path in `flags`' form, growing the buffer as needed.
std::wstring FinalPath(HANDLE handle, DWORD flags) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED | flags);
    if (length == 0) return {};
    // On success the length leaves out the terminator and so is below the buffer's size; when the
    // buffer is too small it counts the terminator. A path of 299 characters returns 300 at first,
    // the buffer grows to 301, and the next call returns 299.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  if (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

LONG OpenRelative(HANDLE directory, std::wstring_view name, ACCESS_MASK access, ULONG share,
                  Disposition disposition, EntryKind kind, UniqueHandle* opened) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.data());
  // The length is in bytes and no terminator is needed: a name of 5 characters gives 10. A USHORT
  // has room for 32767 characters at most, which the caller must keep to.
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, 0, directory, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  NTSTATUS status = NtCreateFile(
      &handle, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
      static_cast<ULONG>(disposition),
      static_cast<ULONG>(kind) | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr,
      0);
  if (status >= 0) opened->Reset(handle);
  return status;
}

bool HandleInfo::IsLink() const {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag);
}

bool InfoOf(HANDLE handle, HandleInfo* info) {
  BY_HANDLE_FILE_INFORMATION file;
  if (!GetFileInformationByHandle(handle, &file)) return false;
  info->attributes = file.dwFileAttributes;
  info->id = {file.dwVolumeSerialNumber,
              static_cast<std::uint64_t>(file.nFileIndexHigh) << 32 | file.nFileIndexLow};
  info->links = file.nNumberOfLinks;
  info->reparseTag = 0;
  if ((file.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    FILE_ATTRIBUTE_TAG_INFO tag;
    // A failure here leaves `*info` partly filled, so its fields count only when true is returned.
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
    info->reparseTag = tag.ReparseTag;
  }
  return true;
}

std::wstring RealPathOf(HANDLE handle) { return FinalPath(handle, VOLUME_NAME_NT); }

std::wstring DrivePathOf(HANDLE handle) {
  std::wstring path = FinalPath(handle, VOLUME_NAME_DOS);
  constexpr std::wstring_view kLong = L"\\\\?\\";
  if (StartsWith(path, kLong)) path.erase(0, kLong.size());
  return path;
}

bool IsWithin(std::wstring_view path, std::wstring_view root) {
  if (root.empty() || !StartsWith(path, root)) return false;
  // The character after the root must be a separator, or "\bbs2" would pass as lying within
  // "\bbs".
  return path.size() == root.size() || path[root.size()] == L'\\';
}

std::optional<std::wstring_view> RestWithinIgnoringCase(std::wstring_view path,
                                                        std::wstring_view root) {
  if (root.empty() || path.size() < root.size()) return std::nullopt;
  if (CompareStringOrdinal(path.data(), static_cast<int>(root.size()), root.data(),
                           static_cast<int>(root.size()), TRUE) != CSTR_EQUAL) {
    return std::nullopt;
  }
  std::wstring_view rest = path.substr(root.size());
  // With the root "C:\bbs", "C:\bbs2" leaves "2" and is refused, while "C:\bbs\wwiv" leaves
  // "\wwiv". A root such as "C:\" has already matched its separator, so "bbs" may follow directly.
  if (root.back() != L'\\' && !rest.empty() && rest.front() != L'\\') return std::nullopt;
  return rest;
}

DWORD ListDirectory(HANDLE directory, std::vector<ListedName>* names) {
  names->clear();
  // Entries are aligned to 8 bytes within the buffer. One buffer serves
  // the process: the services run on one thread.
  alignas(8) static unsigned char buffer[64 * 1024];
  // The restart class rewinds the listing, so a handle listed before gives its names from the
  // first again; later rounds carry on where the last buffer ended. The loop ends when a call
  // fails, normally with ERROR_NO_MORE_FILES.
  for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;;
       kind = FileIdBothDirectoryInfo) {
    if (!GetFileInformationByHandleEx(directory, kind, buffer, sizeof buffer)) {
      DWORD error = GetLastError();
      return error == ERROR_NO_MORE_FILES ? 0 : error;
    }
    for (std::size_t at = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
      std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        names->push_back(
            {std::move(name),
             std::wstring(entry->ShortName,
                          static_cast<std::size_t>(entry->ShortNameLength) / sizeof(wchar_t))});
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
}

bool ReadLinkTarget(HANDLE link, LinkTarget* target) {
  alignas(8) static unsigned char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD got = 0;
  if (!DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &got,
                       nullptr) ||
      got < sizeof(ReparseHeader) + sizeof(LinkNames)) {
    return false;
  }
  ReparseHeader header;
  std::memcpy(&header, buffer, sizeof header);
  LinkNames names;
  std::memcpy(&names, buffer + sizeof header, sizeof names);
  std::size_t pathsAt = sizeof header + sizeof names;
  DWORD flags = 0;
  // A junction's path buffer starts after 16 bytes, the header and the names. A symbolic link has
  // 4 bytes of flags in between, so there it starts at 20; the names' offsets count from that
  // point.
  if (header.tag == IO_REPARSE_TAG_SYMLINK) {
    if (got < pathsAt + sizeof flags) return false;
    std::memcpy(&flags, buffer + pathsAt, sizeof flags);
    pathsAt += sizeof flags;
  } else if (header.tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return false;
  }
  std::wstring path =
      NameAt(buffer + pathsAt, got - pathsAt, names.substituteOffset, names.substituteLength);
  if (path.empty()) return false;
  target->relative = (flags & kSymbolicLinkIsRelative) != 0;
  // An absolute target is an object manager path of the DOS devices.
  constexpr std::wstring_view kDosDevices = L"\\??\\";
  if (!target->relative) {
    if (!StartsWith(path, kDosDevices)) return false;
    path.erase(0, kDosDevices.size());
  }
  if (path.size() > 1 && path.back() == L'\\') path.pop_back();
  target->path = std::move(path);
  return true;
}

}  // namespace doorhop::platform::windows
