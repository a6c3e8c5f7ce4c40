// The result of a platform call: success, or what the operating system
// refused and a short text that names the call, the path and the reason.
#ifndef DOORHOP_PLATFORM_STATUS_H_
#define DOORHOP_PLATFORM_STATUS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace doorhop::platform {

/// The kinds of refusal that the program's file and device calls can meet,
/// after the error classes of DOS. The program acts on one of them (a
/// batch file that is not found is created); the rest only name the
/// failure in a report, and let tests tell refusals apart.
enum class Refusal : std::uint8_t {
  kFileNotFound,
  kPathNotFound,
  kTooManyOpenFiles,
  kAccessDenied,
  kInvalidHandle,
  kInvalidDrive,   // a drive letter that names no drive
  kDriveNotReady,  // a device fault: the drive exists but cannot be used
  kWriteProtected,
  kReadFault,
  kWriteFault,
  kDeviceUnavailable,  // a device name whose device this machine does not have
  kGeneralFailure,
};

/// A short English name for a refusal, such as "file not found".
std::string_view RefusalName(Refusal refusal);

class Status {
 public:
  /// Success.
  Status() = default;
  Status(Status&&) = default;
  Status& operator=(Status&&) = default;

  static Status Ok() { return Status(); }
  /// A refusal; `context` names the call and its subject, for instance
  /// "open C:\DOOR.SYS". The message reads "<context>: <refusal name>", or
  /// "<context>: <refusal name> (<detail>)" when a detail is given.
  static Status Refused(Refusal refusal, std::string_view context, std::string_view detail = {});

  bool ok() const { return detail == nullptr; }
  /// What was refused; none on success.
  std::optional<Refusal> refusal() const {
    if (detail == nullptr) return std::nullopt;
    return detail->kind;
  }
  /// Empty on success.
  std::string_view message() const;

 private:
  // Made only for a refusal: success, which nearly every call meets, is a
  // null pointer, cheap to make, move, test and end.
  struct Detail {
    Refusal kind;
    std::string text;
  };
  struct Discard {
    void operator()(Detail* detail) const;
  };

  std::unique_ptr<Detail, Discard> detail;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_STATUS_H_
