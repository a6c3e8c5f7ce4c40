#include "platform/msdos/dos_error.h"

#include <string>

namespace doorhop::platform::msdos {
namespace {

Refusal RefusalOf(std::uint16_t error) {
  switch (error) {
    case 0x02:
      return Refusal::kFileNotFound;
    case 0x03:
      return Refusal::kPathNotFound;
    case 0x04:
      return Refusal::kTooManyOpenFiles;
    case 0x05:  // access denied
    case 0x0C:  // access code not valid
    case 0x10:  // the current directory cannot be removed
    case 0x20:  // sharing violation: another program holds the file
    case 0x21:  // lock violation
    case 0x41:  // network access denied
    case 0x50:  // file exists
    case 0x52:  // directory entry cannot be made: the directory is full
      return Refusal::kAccessDenied;
    case 0x06:
      return Refusal::kInvalidHandle;
    case 0x0F:
      return Refusal::kInvalidDrive;
    case 0x13:
      return Refusal::kWriteProtected;
    case 0x14:  // unknown unit
    case 0x15:  // drive not ready
    case 0x1A:  // unknown media type
    case 0x22:  // invalid disk change
      return Refusal::kDriveNotReady;
    case 0x17:  // data error (CRC)
    case 0x1B:  // sector not found
    case 0x1E:  // read fault
      return Refusal::kReadFault;
    case 0x1C:  // printer out of paper
    case 0x1D:  // write fault
    case 0x27:  // disk full
      return Refusal::kWriteFault;
    case 0x32:  // network request not supported
    case 0x35:  // network name not found
    case 0x36:  // network busy
    case 0x37:  // network device no longer exists
      return Refusal::kDeviceUnavailable;
    default:
      return Refusal::kGeneralFailure;
  }
}

std::string Hex(std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value = static_cast<std::uint16_t>(value / 16);
  } while (value != 0);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

Status DosRefusal(std::uint16_t error, std::string_view context) {
  return Status::Refused(RefusalOf(error), context, "DOS error " + Hex(error) + "h");
}

}  // namespace doorhop::platform::msdos
