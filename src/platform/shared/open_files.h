// The files and devices that a host's services have open for the program,
// by the handle numbers the program knows them by (platform/dos.h,
// Handle), and what each was opened for. Handles 0 and 1 stand for the
// host's standard input and output, which the table does not own.
#ifndef DOORHOP_PLATFORM_SHARED_OPEN_FILES_H_
#define DOORHOP_PLATFORM_SHARED_OPEN_FILES_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos.h"

namespace doorhop::platform::shared {

/// `OwnedHandle` is a host handle that closes itself: `get()` gives the
/// handle, and one made empty holds none.
template <typename OwnedHandle>
class OpenFiles {
 public:
  using HostHandle = decltype(std::declval<const OwnedHandle&>().get());

  struct File {
    OwnedHandle handle;
    std::string name;  // the DOS path it was opened by, for messages
    bool readable = false;
    bool writable = false;
    bool isDevice = false;
    bool consoleInput = false;
    bool consoleOutput = false;
  };

  OpenFiles(HostHandle standardInput, HostHandle standardOutput)
      : standardInput(standardInput), standardOutput(standardOutput) {}

  /// Holds `file` open and gives it a handle no open file has: never 0 or
  /// 1, nor 2 to 4, which DOS keeps for itself.
  Handle Add(File file) {
    Handle handle = nextHandle++;
    files.emplace(handle, std::move(file));
    return handle;
  }

  /// The file open by `handle`; null for the standard handles and for a
  /// handle that is not open.
  const File* Find(Handle handle) const {
    auto found = files.find(handle);
    return found == files.end() ? nullptr : &found->second;
  }

  /// Takes the file open by `handle` out of the table: the handle is no
  /// longer open, and closing the file is the caller's. None for the
  /// standard handles and for a handle that is not open.
  std::optional<File> Take(Handle handle) {
    auto found = files.find(handle);
    if (found == files.end()) return std::nullopt;
    std::optional<File> taken(std::move(found->second));
    files.erase(found);
    return taken;
  }

  /// What `handle` is called in messages: the path it was opened by.
  std::string NameOf(Handle handle) const {
    if (handle == kStandardInput) return "standard input";
    if (handle == kStandardOutput) return "standard output";
    const File* file = Find(handle);
    return file == nullptr ? "handle " + std::to_string(handle) : file->name;
  }

  /// The host handle that `handle` stands for, for a call named `verb`
  /// ("seek"); refused as kInvalidHandle when `handle` is not open.
  Status Reach(Handle handle, std::string_view verb, HostHandle* host) const {
    *host = HostHandleOf(handle);
    if (*host == OwnedHandle().get()) return Refused(Refusal::kInvalidHandle, verb, handle);
    return Status::Ok();
  }

  /// As Reach, and refused as kAccessDenied when `handle` was not opened
  /// for `access`; the standard handles are open for both.
  Status Reach(Handle handle, Access access, std::string_view verb, HostHandle* host) const {
    Status status = Reach(handle, verb, host);
    if (!status.ok()) return status;
    const File* file = Find(handle);
    if (file != nullptr && !(access == Access::kRead ? file->readable : file->writable)) {
      return Refused(Refusal::kAccessDenied, verb, handle);
    }
    return Status::Ok();
  }

 private:
  HostHandle HostHandleOf(Handle handle) const {
    if (handle == kStandardInput) return standardInput;
    if (handle == kStandardOutput) return standardOutput;
    const File* file = Find(handle);
    return file == nullptr ? OwnedHandle().get() : file->handle.get();
  }

  Status Refused(Refusal refusal, std::string_view verb, Handle handle) const {
    return Status::Refused(refusal, std::string(verb) + " " + NameOf(handle));
  }

  HostHandle standardInput;
  HostHandle standardOutput;
  std::map<Handle, File> files;
  Handle nextHandle = 5;
};

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_OPEN_FILES_H_
