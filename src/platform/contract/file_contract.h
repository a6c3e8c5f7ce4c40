// The file contract of platform/dos.h as cases of plain C++ that every
// machine runs: GoogleTest runs them on the Linux host and the simulated
// machine (file_contract_test.cc), the DOS probe runs them on DOS in
// DOSBox (tests/dos/dos_contract_probe.cc, run by tests/dosbox_test.cc).
// A case sets up the files it needs through its ContractMachine, calls the
// machine's Dos and names every check that fails. The cases compile for
// the DOS build too: no exceptions, no I/O of their own, files of a few
// bytes.
#ifndef DOORHOP_PLATFORM_CONTRACT_FILE_CONTRACT_H_
#define DOORHOP_PLATFORM_CONTRACT_FILE_CONTRACT_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/keyboard.h"

namespace doorhop::platform::contract {

/// What a machine does where platform/dos.h lets the machines differ. The
/// DOS probe gives DOSBox's answers.
struct MachineTraits {
  bool holdsFilesOpenForWriting = true;                     // false for DOS without SHARE
  Refusal openingOnAMissingDrive = Refusal::kInvalidDrive;  // DOS: kPathNotFound
  bool refusesEmptyComponents = true;                       // DOSBox drops an empty component
  bool nulInputEnds = true;                                 // DOSBox's NUL gives NUL bytes
  /// DOSBox keeps no read-only attribute in a directory that it mounts.
  bool makesReadOnlyFiles = true;
};

/// The machine a case runs on, fresh for each case: drive C: with nothing
/// on it, its root the current directory; standard input redirected from
/// an empty disk file and standard output to a disk file, on which the
/// runner may write its report after the case. The set-up calls work apart
/// from the Dos under test. Their paths are relative to C:\, with
/// backslashes between components that are DOS names (8.3).
class ContractMachine {
 public:
  ContractMachine() = default;
  ContractMachine(const ContractMachine&) = delete;
  ContractMachine& operator=(const ContractMachine&) = delete;
  virtual ~ContractMachine() = default;

  /// The services under test.
  virtual Dos& dos() = 0;
  virtual MachineTraits traits() = 0;

  /// Makes a directory, and those on its way; false when that failed.
  virtual bool AddDirectory(std::string_view path) = 0;
  /// Makes a file holding `bytes`, and the directories on its way; a
  /// read-only one with `readOnly`. False when that failed.
  virtual bool AddFile(std::string_view path, std::string_view bytes, bool readOnly) = 0;
  /// Makes `directory` (which exists) C:'s current directory. REQUIRES:
  /// before the case's first call of dos().
  virtual bool ChangeDirectory(std::string_view directory) = 0;
  /// The bytes of the disk file `path`; nullopt when there is none (a
  /// device is none). What was written through a handle still open need
  /// not show yet.
  virtual std::optional<std::string> FileBytes(std::string_view path) = 0;

  /// The keyboard buffer that the machine's Keyboard reads, for the cases
  /// that check that a call takes no key from it: false from HasKeyBuffer
  /// where a case cannot type into it (the Linux host's keys come from a
  /// terminal, which its file calls never read).
  virtual bool HasKeyBuffer() { return false; }
  /// Types `keys` into the buffer; the keys waiting there, which are taken.
  virtual void TypeKeys(std::span<const KeyWord> keys) { (void)keys; }
  virtual std::vector<KeyWord> TakeKeys() { return {}; }
};

/// The checks of one case that failed, each by its name.
class Checks {
 public:
  /// Notes `what` as failed unless `ok`; returns `ok`, so that a case can
  /// stop where what follows would only fail for the same reason.
  bool That(bool ok, const char* what);
  /// Notes `what` as failed.
  void Failed(std::string what) { failures.push_back(std::move(what)); }
  /// Notes that the case cannot run on this machine, and why.
  void Skip(const char* why) { skipped = why; }

  const std::vector<std::string>& failed() const { return failures; }
  /// Why the case did not run; empty when it did.
  std::string_view skippedBecause() const { return skipped; }

 private:
  std::vector<std::string> failures;
  std::string_view skipped;
};

struct FileContractCase {
  std::string_view name;  // a test's name: letters only, words capitalised
  void (*run)(ContractMachine& machine, Checks& checks);
};

/// Every case of the contract.
std::span<const FileContractCase> FileContractCases();

/// The report of a runner that runs one case in a program of its own, such
/// as the DOS probe: a line "failed: <check>" for each failed check, a line
/// "skipped: <why>" for a case that cannot run there, then "done". The case
/// is named without regard to letter case; a name no case has gives
/// "failed: no case <name>". Lines end in CR LF.
std::string RunFileContractCase(std::string_view name, ContractMachine& machine);

/// What such a report says, and whether it is whole: it ends in "done" and
/// holds nothing but the lines above.
struct ReadReport {
  std::vector<std::string> failed;
  std::string skippedBecause;
  bool whole = false;
};
ReadReport ReadFileContractReport(std::string_view report);

}  // namespace doorhop::platform::contract

#endif  // DOORHOP_PLATFORM_CONTRACT_FILE_CONTRACT_H_
