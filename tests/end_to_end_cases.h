// The whole runs that the Linux, the DOS and the Windows program must all
// get right, byte for byte: one table, run by tests/end_to_end_test.cc on
// Linux, by tests/dosbox_test.cc in DOSBox and by tests/windows_test.cc
// under wine, so that none drifts.
// Standard input and output are redirected to files in every case.
#ifndef DOORHOP_TESTS_END_TO_END_CASES_H_
#define DOORHOP_TESTS_END_TO_END_CASES_H_

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace doorhop::test {

/// How a run ends: what it printed, its exit status, and the batch file.
struct RunOutcome {
  std::string output;
  int status = 0;
  std::optional<std::string> batch;  // the batch file's bytes; nullopt when there is none
};

struct EndToEndCase {
  std::string name;
  /// The machine's files, as "C:/WILDCAT/DOOR.SYS" to their bytes; a name
  /// that ends in "/" is a directory. Drives C: and D: exist, and no other.
  std::map<std::string, std::string> files;
  /// Where the program starts: the current drive and its current directory.
  std::string start = "C:/";
  std::string input;  // standard input's bytes
  std::string batchFile = "C:/WWIV/WWIV.BAT";
  RunOutcome expected;
  /// Where DOS itself answers otherwise than the Linux host: the DOS
  /// program's outcome, and why it differs. Windows answers as the Linux
  /// host in every case: its services keep the Linux host's rules.
  std::optional<RunOutcome> onDos;
  std::string whyDosDiffers;

  friend void PrintTo(const EndToEndCase& c, std::ostream* out) { *out << c.name; }
};

const std::vector<EndToEndCase>& EndToEndCases();

/// The case's drives C: and D: as scratch directories, with its files.
class CaseTree {
 public:
  explicit CaseTree(const EndToEndCase& c);
  const ScratchDir& Drive(char letter) const;
  /// The host directory the case starts in.
  std::string StartDirectory(const EndToEndCase& c) const;
  /// The bytes of a file named as in EndToEndCase::files; nullopt when
  /// there is none.
  std::optional<std::string> Read(const std::string& name) const;

 private:
  ScratchDir driveC;
  ScratchDir driveD;
};

/// For parameterized tests: the case's name as a test name.
std::string CaseTestName(const EndToEndCase& c);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_END_TO_END_CASES_H_
