// DOS's errors as the program's refusals, including a critical error that
// the program's handler failed.
#include "platform/msdos/dos_error.h"

#include <gtest/gtest.h>

namespace doorhop::platform::msdos {
namespace {

// Each row takes the path of a failed DOS call: WithCriticalError settles which error was met,
// then DosRefusal turns it into a status.
TEST(DosError, ExtendedErrorsBecomeRefusals) {
  struct Case {
    std::uint16_t error;
    // The critical error's code, or -1 when none came. With error 53h, code 02h gives 13h + 02h =
    // 15h, drive not ready.
    int critical;
    Refusal refusal;
    // Holds the number after that translation, so 53h with code 0Ah reads 1Dh.
    const char* detail;
  } cases[] = {
      {0x02, -1, Refusal::kFileNotFound, "DOS error 02h"},
      {0x03, -1, Refusal::kPathNotFound, "DOS error 03h"},
      {0x04, -1, Refusal::kTooManyOpenFiles, "DOS error 04h"},
      {0x05, -1, Refusal::kAccessDenied, "DOS error 05h"},
      {0x06, -1, Refusal::kInvalidHandle, "DOS error 06h"},
      {0x0F, -1, Refusal::kInvalidDrive, "DOS error 0Fh"},
      {0x13, -1, Refusal::kWriteProtected, "DOS error 13h"},
      {0x15, -1, Refusal::kDriveNotReady, "DOS error 15h"},
      {0x1D, -1, Refusal::kWriteFault, "DOS error 1Dh"},
      {0x1E, -1, Refusal::kReadFault, "DOS error 1Eh"},
      {0x1F, -1, Refusal::kGeneralFailure, "DOS error 1Fh"},
      {0x20, -1, Refusal::kAccessDenied, "DOS error 20h"},      // held by another program
      {0x53, 0x00, Refusal::kWriteProtected, "DOS error 13h"},  // failed critical errors
      {0x53, 0x02, Refusal::kDriveNotReady, "DOS error 15h"},
      {0x53, 0x0A, Refusal::kWriteFault, "DOS error 1Dh"},
      {0x53, -1, Refusal::kGeneralFailure, "DOS error 53h"},  // no critical error came
      {0x02, 0x02, Refusal::kFileNotFound, "DOS error 02h"},  // only 53h stands for one
      {0x123, -1, Refusal::kGeneralFailure, "DOS error 123h"},
  };
  for (const Case& c : cases) {
    // Rows can share a detail, as both 02h rows do, so the trace may not single one out.
    SCOPED_TRACE(c.detail);
    Status status = DosRefusal(WithCriticalError(c.error, c.critical), "open C:\\DOOR.SYS");
    // A failure here ends the whole test, leaving later rows unchecked; the EXPECTs below let the
    // loop go on.
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.refusal(), c.refusal);
    // Taking the wording from RefusalName pins only the message's layout and number.
    EXPECT_EQ(status.message(),
              "open C:\\DOOR.SYS: " + std::string(RefusalName(c.refusal)) + " (" + c.detail + ")");
  }
}

}  // namespace
}  // namespace doorhop::platform::msdos
