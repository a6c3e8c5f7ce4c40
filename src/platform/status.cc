/*
 * Names refusals and builds the failed form of a status: Refused allocates a Detail with the kind
 * and finished text, while success stays a null pointer.
 */
#include "platform/status.h"

namespace doorhop::platform {

std::string_view RefusalName(Refusal refusal) {
  switch (refusal) {
    case Refusal::kFileNotFound:
      return "file not found";
    case Refusal::kPathNotFound:
      return "path not found";
    case Refusal::kTooManyOpenFiles:
      return "too many open files";
    case Refusal::kAccessDenied:
      return "access denied";
    case Refusal::kInvalidHandle:
      return "invalid handle";
    case Refusal::kInvalidDrive:
      return "drive not available";
    case Refusal::kDriveNotReady:
      return "drive not ready";
    case Refusal::kWriteProtected:
      return "disk write-protected";
    case Refusal::kReadFault:
      return "read fault";
    case Refusal::kWriteFault:
      return "write fault";
    case Refusal::kDeviceUnavailable:
      return "device not available";
    case Refusal::kGeneralFailure:
      return "general failure";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new one lacks a name.
  return "unknown refusal";
}

Status Status::Refused(Refusal refusal, std::string_view context, std::string_view detail) {
  Status status;
  status.detail.reset(new Detail{refusal, {}});
  std::string& text = status.detail->text;
  // Copies the pieces, so the caller's views need not outlive this call.
  text.append(context).append(": ").append(RefusalName(refusal));
  if (!detail.empty()) text.append(" (").append(detail).append(")");
  return status;
}

std::string_view Status::message() const {
  if (detail == nullptr) return {};
  // The view points into the Detail, so it survives a move of the status but not its destruction.
  return detail->text;
}

void Status::Discard::operator()(Detail* detail) const { delete detail; }

}  // namespace doorhop::platform
