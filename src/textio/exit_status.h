// How the program ends, as the BBS's door script sees it.
#ifndef DOORHOP_TEXTIO_EXIT_STATUS_H_
#define DOORHOP_TEXTIO_EXIT_STATUS_H_

namespace doorhop::textio {

/// A run that wrote the batch file ends with kSuccess; one that ends
/// through a failure ends with kFailure, so that the door script can tell
/// them apart (IF ERRORLEVEL 1) and not run an earlier caller's batch file.
enum class ExitStatus : int { kSuccess = 0, kFailure = 1 };

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_EXIT_STATUS_H_
