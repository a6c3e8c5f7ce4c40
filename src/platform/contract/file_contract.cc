/*
 * Checks a DOS file interface against one set of rules, whatever machine stands behind it. Each
 * case gets a ContractMachine, which places files and reads them back by paths without a drive,
 * and a Checks, which takes each outcome with a text that describes it; the calls under test go
 * through machine.dos(). Where machines may rightly differ, traits() selects the expected answer.
 * A failed set-up ends its case early, as the later checks would then tell nothing. The table at
 * the end pairs each case with its name, and FileContractCases hands it out.
 */
#include "platform/contract/file_contract.h"

#include <cstdint>

namespace doorhop::platform::contract {
namespace {

// ok() is tested first, so refusal() is asked only of a status that is a refusal.
bool Refuses(const Status& status, Refusal refusal) {
  return !status.ok() && status.refusal() == refusal;
}

// Copies nothing: the span points into the text and is valid only as long as the text is. An empty
// text gives an empty span, and writing that cuts a file at its position.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// substr stops at the end of the text, so a text shorter than the start compares unequal instead
// of reading too far.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The refusal of an opening; none when it opened, and was closed again.
std::optional<Refusal> OpenRefusal(Dos& dos, std::string_view path, Access access) {
  Handle handle;
  Status status = dos.Open(path, access, &handle);
  // A refused opening gave no handle, so there is nothing to close.
  if (!status.ok()) return status.refusal();
  (void)dos.Close(handle);
  // An empty optional equals no Refusal, so callers can expect either a success or a certain
  // refusal with one comparison.
  return std::nullopt;
}

// A file's bytes through the Dos under test, in blocks of 7 so that a read
// ends within a block; nullopt when any call was refused.
std::optional<std::string> ReadAll(Dos& dos, std::string_view path) {
  Handle handle;
  if (!dos.Open(path, Access::kRead, &handle).ok()) return std::nullopt;
  std::string bytes;
  std::uint8_t block[7];
  std::size_t got = 0;
  bool ok = true;
  // Ends at the first read that succeeds with no bytes: a file of 10 bytes takes reads of 7, 3 and
  // 0.
  do {
    ok = dos.Read(handle, block, &got).ok();
    // Also runs after a refused read. The contract has such a read set the count to 0, and the
    // collected bytes are dropped in that case anyway.
    bytes.append(reinterpret_cast<const char*>(block), got);
  } while (ok && got > 0);
  // The close stands first so that it runs even when a read was refused; with the operands
  // swapped, the handle would stay open.
  ok = dos.Close(handle).ok() && ok;
  if (!ok) return std::nullopt;
  return bytes;
}

// Whether the whole of `bytes` was written.
bool WriteAll(Dos& dos, Handle handle, std::string_view bytes) {
  std::size_t taken = 0;
  // DOS reports a full disk as a successful write that took fewer bytes, so the status alone does
  // not prove that everything was written.
  return dos.Write(handle, BytesOf(bytes), &taken).ok() && taken == bytes.size();
}

void OpeningTellsWhatIsMissing(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("BBS\\DOOR.SYS", "x", false), "set up C:\\BBS\\DOOR.SYS")) {
    return;
  }
  // A row without a refusal expects the opening to succeed.
  struct Row {
    std::string_view path;
    Access access;
    std::optional<Refusal> refusal;
    const char* what;
  };
  // What is missing decides the refusal: NONE.SYS in a directory that exists is kFileNotFound,
  // while anything wrong before the last component is kPathNotFound. DOOR.SYS\X belongs to the
  // second kind, because DOOR.SYS exists but cannot hold X.
  static constexpr Row rows[] = {
      {"C:\\BBS\\NONE.SYS", Access::kRead, Refusal::kFileNotFound,
       "a missing file is kFileNotFound"},
      {"C:\\NONE\\DOOR.SYS", Access::kRead, Refusal::kPathNotFound,
       "a missing directory is kPathNotFound"},
      {"C:\\BBS\\DOOR.SYS\\X", Access::kRead, Refusal::kPathNotFound,
       "a file on the way is kPathNotFound"},
      {"C:\\BBS", Access::kRead, Refusal::kAccessDenied,
       "opening a directory for reading is kAccessDenied"},
      {"C:\\BBS", Access::kWrite, Refusal::kAccessDenied,
       "opening a directory for writing is kAccessDenied"},
      {"C:\\BBS\\DOOR.SYS", Access::kRead, std::nullopt, "an existing file opens"},
  };
  Dos& dos = machine.dos();
  for (const Row& row : rows) {
    checks.That(OpenRefusal(dos, row.path, row.access) == row.refusal, row.what);
  }
  const MachineTraits traits = machine.traits();
  checks.That(OpenRefusal(dos, "Q:\\DOOR.SYS", Access::kRead) == traits.openingOnAMissingDrive,
              "an opening on a drive that does not exist is refused as the machine refuses it");
  // Where the empty component is dropped, the first names the file and the
  // second the directory.
  const bool refused = traits.refusesEmptyComponents;
  // One arm is wrapped in an optional because a bare Refusal and nullopt have no common type. The
  // next check needs no wrapping, as both of its arms are refusals.
  checks.That(OpenRefusal(dos, "C:\\BBS\\\\DOOR.SYS", Access::kRead) ==
                  (refused ? std::optional(Refusal::kPathNotFound) : std::nullopt),
              "two separators in a row are refused, or taken as one");
  // Both kinds of machine refuse this one, for different reasons: with the separator dropped, the
  // path is C:\BBS, a directory, as in the table above.
  checks.That(OpenRefusal(dos, "C:\\BBS\\", Access::kRead) ==
                  (refused ? Refusal::kPathNotFound : Refusal::kAccessDenied),
              "a separator at the end is refused, or taken as none");
}

void NamesMatchWithoutRegardToLetterCase(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("BBS\\DOOR.SYS", "caller", false), "set up C:\\BBS\\DOOR.SYS")) {
    return;
  }
  Dos& dos = machine.dos();
  // The content is compared rather than only the opening, so a match with some other file would
  // show.
  checks.That(ReadAll(dos, "C:\\BBS\\DOOR.SYS") == "caller", "a name as it was made");
  // The letter case differs in the drive, the directory and the name, and both separators are
  // slashes.
  checks.That(ReadAll(dos, "c:/Bbs/Door.Sys") == "caller",
              "a name in other letter case, with slashes");
  // Holds only while the root is the current directory, so a machine must start each case there.
  checks.That(ReadAll(dos, "BBS\\DOOR.SYS") == "caller", "a path relative to the root");
}

// "DOOR." is the file DOOR and "WILDCAT." the directory WILDCAT; a name
// with two dots at its end is another name.
void ANameEndingInADotIsTheNameWithoutIt(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("WILDCAT\\DOOR", "caller", false), "set up C:\\WILDCAT\\DOOR")) {
    return;
  }
  Dos& dos = machine.dos();
  checks.That(ReadAll(dos, "C:\\WILDCAT\\DOOR.") == "caller", "DOOR. is the file DOOR");
  checks.That(ReadAll(dos, "C:\\WILDCAT.\\DOOR") == "caller", "WILDCAT. is the directory WILDCAT");
  Handle handle;
  // The handle is closed only when the create gave one, and before the file is looked at from
  // outside.
  if (checks.That(dos.Create("C:\\WILDCAT.\\NEW.", &handle).ok(), "NEW. is created")) {
    checks.That(dos.Close(handle).ok(), "closing a created file");
  }
  // An empty string is a file without bytes, while a missing file gives no value, so this proves
  // that the file exists under the name without the dot.
  checks.That(machine.FileBytes("WILDCAT\\NEW") == "", "NEW. is created as NEW");
  // Only one dot is dropped. What remains is "DOOR.", which must not be shortened a second time.
  checks.That(OpenRefusal(dos, "C:\\WILDCAT\\DOOR..", Access::kRead) == Refusal::kFileNotFound,
              "DOOR.. is not DOOR");
}

void ReadingGoesForwardAndEndsWithZeroBytes(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "0123456789", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &handle).ok(), "a file opens")) return;
  std::uint8_t block[4];
  // 10 bytes in blocks of 4 leave 2 for the third read. The fourth succeeds with 0 bytes: the end
  // of a file is a count, not a refusal.
  const std::size_t counts[] = {4, 4, 2, 0};
  bool ok = true;
  for (std::size_t count : counts) {
    // No read into 4 bytes can give 99, so a call that leaves the count unset fails the
    // comparison.
    std::size_t got = 99;
    // After the first mismatch the && skips the remaining reads, so one early error is reported
    // once.
    ok = ok && dos.Read(handle, block, &got).ok() && got == count;
  }
  checks.That(ok, "reads of 4 bytes from 10 give 4, 4, 2, then 0 at the end");
  checks.That(dos.Close(handle).ok(), "a close");
}

// Follows the DOS rule that a write of zero bytes sets the file's length to the current position.
// Code that replaces a file through Access::kWrite depends on it: without the cut, the tail of a
// longer old file would stay behind the new text.
void OpeningForWritingKeepsTheContentUntilAZeroByteWriteCutsIt(ContractMachine& machine,
                                                               Checks& checks) {
  if (!checks.That(machine.AddFile("WWIV\\WWIV.BAT", "old content", false),
                   "set up C:\\WWIV\\WWIV.BAT")) {
    return;
  }
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &handle).ok(),
                   "an opening for writing")) {
    return;
  }
  // Looked at while the handle is open and before any write, so only the opening itself could have
  // changed the file.
  checks.That(machine.FileBytes("WWIV\\WWIV.BAT") == "old content",
              "opening for writing changes nothing");
  checks.That(WriteAll(dos, handle, "NEW"), "a write");
  checks.That(dos.Close(handle).ok(), "a close after writing");
  // "NEW" covers "old", the first 3 of 11 bytes, and " content" stays.
  checks.That(machine.FileBytes("WWIV\\WWIV.BAT") == "NEW content",
              "a write replaces the bytes at the position and keeps the rest");

  if (!checks.That(dos.Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &handle).ok(),
                   "a second opening for writing")) {
    return;
  }
  // Moves the position to 1, which is where the empty write then cuts: of "yEW content" only "y"
  // is left.
  checks.That(WriteAll(dos, handle, "y"), "a write of one byte");
  // Starts at 9 so that a count of 0 must have come from the call.
  std::size_t taken = 9;
  checks.That(dos.Write(handle, {}, &taken).ok() && taken == 0, "a write of nothing");
  checks.That(dos.Close(handle).ok(), "a close after the cut");
  checks.That(machine.FileBytes("WWIV\\WWIV.BAT") == "y",
              "a write of nothing cuts the file at the position");
}

void CreateMakesOrEmptiesAFileUnderTheNameMatched(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddDirectory("WWIV"), "set up C:\\WWIV")) return;
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Create("C:\\WWIV\\WWIV.BAT", &handle).ok(), "a create")) return;
  checks.That(WriteAll(dos, handle, "first"), "writing a created file");
  checks.That(dos.Close(handle).ok(), "closing a created file");
  checks.That(ReadAll(dos, "C:\\wwiv\\wwiv.bat") == "first",
              "a created file holds what was written");
  // Only an opening for writing shows this, since a read-only file would still open for reading.
  checks.That(OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kWrite) == std::nullopt,
              "a created file is no read-only file");
  if (checks.That(dos.Create("C:\\wwiv\\Wwiv.Bat", &handle).ok(), "a create of an existing file")) {
    checks.That(dos.Close(handle).ok(), "closing it");
  }
  // Read under the first spelling: had the create made a second file beside it, "first" would
  // still be found here.
  checks.That(ReadAll(dos, "C:\\WWIV\\WWIV.BAT") == "",
              "a create of a name in other letter case empties the same file");
  checks.That(Refuses(dos.Create("C:\\NONE\\WWIV.BAT", &handle), Refusal::kPathNotFound),
              "a create in a missing directory is kPathNotFound");
}

void CreateOpensForReadingAndWriting(ContractMachine& machine, Checks& checks) {
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Create("C:\\NEW.TXT", &handle).ok(), "a create")) return;
  checks.That(WriteAll(dos, handle, "abc"), "writing a created file");
  std::uint64_t position = 9;
  // The write left the position at 3, the end of the file, so without this seek the read below
  // would get nothing.
  checks.That(dos.Seek(handle, 0, SeekOrigin::kStart, &position).ok() && position == 0,
              "a seek to the start");
  // Larger than the content, so bytes beyond "abc" would be seen.
  std::uint8_t bytes[8];
  std::size_t got = 0;
  checks.That(dos.Read(handle, bytes, &got).ok() &&
                  std::string_view(reinterpret_cast<const char*>(bytes), got) == "abc",
              "a created file is open for reading too");
  checks.That(dos.Close(handle).ok(), "closing a created file");
  checks.That(machine.FileBytes("NEW.TXT") == "abc", "a created file keeps what was written");
}

// Where the machine holds no file (DOS without SHARE), a second opening
// for writing is no refusal: nothing waits.
void AFileOpenForWritingIsHeldUntilItIsClosed(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("WWIV\\WWIV.BAT", "old", false), "set up C:\\WWIV\\WWIV.BAT")) {
    return;
  }
  Dos& dos = machine.dos();
  const bool held = machine.traits().holdsFilesOpenForWriting;
  // Stays open through the checks that follow, as it is what holds the file.
  Handle writer;
  if (!checks.That(dos.Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &writer).ok(),
                   "an opening for writing")) {
    return;
  }
  // OpenRefusal closes what it opens, so on a machine that does not hold files this second handle
  // is gone before the next check.
  std::optional<Refusal> second = OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kWrite);
  if (held) {
    checks.That(second == Refusal::kAccessDenied,
                "a second opening for writing of a held file is kAccessDenied");
    // Tried only where files are held. Elsewhere the create would succeed and empty the file, and
    // the check for "old" below would fail.
    Handle other;
    checks.That(Refuses(dos.Create("C:\\WWIV\\WWIV.BAT", &other), Refusal::kAccessDenied),
                "a create of a held file is kAccessDenied");
  } else {
    checks.That(second == std::nullopt, "a file that is not held opens for writing again");
  }
  // Expected of both kinds of machine: an open writer keeps out other writers, not readers.
  checks.That(OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kRead) == std::nullopt,
              "a file open for writing opens for reading");
  checks.That(dos.Close(writer).ok(), "closing the writer");
  checks.That(machine.FileBytes("WWIV\\WWIV.BAT") == "old",
              "the held file keeps its bytes: a refused create cuts nothing");
  // The hold must end with the handle that caused it, or a later run could not replace the file.
  checks.That(OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kWrite) == std::nullopt,
              "a closed file opens for writing again");
}

void ARefusalLeavesTheOutputsAsTheyWere(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "x", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  // A number no opening gives, so a handle changed by the refused call is noticed.
  Handle handle = -7;
  checks.That(Refuses(dos.Open("C:\\NONE.TXT", Access::kRead, &handle), Refusal::kFileNotFound) &&
                  handle == -7,
              "a refused open leaves the handle");
  // Only the start of the message is compared, which leaves a machine free to add details after
  // the refusal.
  checks.That(StartsWith(dos.Open("C:\\NONE.TXT", Access::kRead, &handle).message(),
                         "open C:\\NONE.TXT: file not found"),
              "a refused open's message names the call, the path and the refusal");
  std::string directory = "kept";
  checks.That(
      Refuses(dos.CurrentDirectory('Q', &directory), Refusal::kInvalidDrive) && directory == "kept",
      "a refused current directory leaves the directory");

  if (checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &handle).ok(),
                  "an opening for reading")) {
    // Byte counts are the exception to the case's name: a refused read or write sets them to 0, so
    // a caller that uses the count never takes stale bytes for new ones. They start at 9 to make
    // that visible.
    std::size_t taken = 9;
    checks.That(Refuses(dos.Write(handle, BytesOf("y"), &taken), Refusal::kAccessDenied),
                "writing a handle opened for reading is kAccessDenied");
    checks.That(taken == 0, "a refused write took nothing");
    checks.That(dos.Close(handle).ok(), "a close");
  }
  if (checks.That(dos.Open("C:\\DATA.TXT", Access::kWrite, &handle).ok(),
                  "an opening for writing")) {
    std::uint8_t bytes[4];
    std::size_t got = 9;
    // Access::kWrite is for writing only, unlike the handle of a created file, which can also be
    // read.
    checks.That(Refuses(dos.Read(handle, bytes, &got), Refusal::kAccessDenied),
                "reading a handle opened for writing is kAccessDenied");
    checks.That(got == 0, "a refused read got nothing");
    // The read call is given only a number, so the machine has to remember the path from the
    // opening in order to name it here.
    checks.That(
        StartsWith(dos.Read(handle, bytes, &got).message(), "read C:\\DATA.TXT: access denied"),
        "a refused read's message names the file by the path it was opened by");
    checks.That(dos.Close(handle).ok(), "a close after writing");
  }
  checks.That(machine.FileBytes("DATA.TXT") == "x", "refused calls changed no file");
}

// Which number an opening gets is the machine's (DOS gives the lowest one
// free).
void EveryOpenHandleHasANumberOfItsOwn(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "x", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  Handle first;
  Handle second;
  Handle third;
  // The third opening is a device: devices draw their numbers from the same set as files. The &&
  // stops at the first refusal, so no later opening is tried.
  if (!checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &first).ok() &&
                       dos.Open("C:\\DATA.TXT", Access::kRead, &second).ok() &&
                       dos.Open("C:\\NUL", Access::kWrite, &third).ok(),
                   "three openings at once")) {
    return;
  }
  for (Handle handle : {first, second, third}) {
    checks.That(handle != kStandardInput && handle != kStandardOutput,
                "an opening gets neither standard handle");
  }
  // All three pairs are compared, since inequality does not carry over: first and third could be
  // equal while both differ from second.
  checks.That(first != second && second != third && first != third,
              "handles open at once have numbers of their own");
  checks.That(dos.Close(first).ok() && dos.Close(second).ok() && dos.Close(third).ok(),
              "closing them");
}

// Every call on a handle that is not open is kInvalidHandle: one closed,
// one never given out; and standard input and output are never closed.
void CallsOnAHandleThatIsNotOpenAreRefused(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "x", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  Handle closed;
  if (!checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &closed).ok(), "a file opens")) return;
  checks.That(dos.Close(closed).ok(), "a close");
  // Closing twice must be refused and not ignored, because DOS may by then have given the number
  // to another file.
  checks.That(Refuses(dos.Close(closed), Refusal::kInvalidHandle),
              "a second close is kInvalidHandle");
  for (Handle handle : {closed, Handle{42}}) {
    std::uint8_t bytes[4];
    std::size_t got = 9;
    checks.That(Refuses(dos.Read(handle, bytes, &got), Refusal::kInvalidHandle) && got == 0,
                "a read is kInvalidHandle and gets nothing");
    // The counts follow the rule for refused calls and become 0.
    std::size_t taken = 9;
    checks.That(
        Refuses(dos.Write(handle, BytesOf("y"), &taken), Refusal::kInvalidHandle) && taken == 0,
        "a write is kInvalidHandle and takes nothing");
    // A seek's position, unlike the counts, keeps its value on a refusal, so here the 9 must
    // survive.
    std::uint64_t position = 9;
    checks.That(
        Refuses(dos.Seek(handle, 0, SeekOrigin::kStart, &position), Refusal::kInvalidHandle) &&
            position == 9,
        "a seek is kInvalidHandle and leaves the position");
    DeviceInfo info;
    checks.That(Refuses(dos.GetDeviceInfo(handle, &info), Refusal::kInvalidHandle),
                "device information is kInvalidHandle");
    checks.That(Refuses(dos.SetRawMode(handle), Refusal::kInvalidHandle),
                "raw mode is kInvalidHandle");
  }
  checks.That(Refuses(dos.Close(Handle{42}), Refusal::kInvalidHandle),
              "closing a handle never given out is kInvalidHandle");
  for (Handle standard : {kStandardInput, kStandardOutput}) {
    DeviceInfo info;
    // The device information is asked after the refused close, and its success proves that the
    // handle is still open. The order of the two calls matters.
    checks.That(Refuses(dos.Close(standard), Refusal::kInvalidHandle) &&
                    dos.GetDeviceInfo(standard, &info).ok(),
                "closing standard input or output is kInvalidHandle, and it stays open");
  }
}

void ReadOnlyFilesRefuseWriting(ContractMachine& machine, Checks& checks) {
  // Reported as skipped and not as passed, so the result does not claim a check that never ran.
  if (!machine.traits().makesReadOnlyFiles) {
    checks.Skip(
        "this machine keeps no read-only attribute on the files it is given (DOSBox's "
        "mounted directories do not), so it cannot be shown here");
    return;
  }
  if (!checks.That(machine.AddFile("WWIV\\WWIV.BAT", "kept", true),
                   "set up a read-only C:\\WWIV\\WWIV.BAT")) {
    return;
  }
  Dos& dos = machine.dos();
  checks.That(OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kWrite) == Refusal::kAccessDenied,
              "opening a read-only file for writing is kAccessDenied");
  Handle handle;
  // A create normally empties an existing file, so the attribute has to be respected before
  // anything is cut; the last check of the case looks for the bytes.
  checks.That(Refuses(dos.Create("C:\\WWIV\\WWIV.BAT", &handle), Refusal::kAccessDenied),
              "a create of a read-only file is kAccessDenied");
  checks.That(OpenRefusal(dos, "C:\\WWIV\\WWIV.BAT", Access::kRead) == std::nullopt,
              "a read-only file opens for reading");
  checks.That(machine.FileBytes("WWIV\\WWIV.BAT") == "kept", "a read-only file keeps its bytes");
}

// A device name this machine lacks (LPT1 on the Linux host) is
// kDeviceUnavailable; where it has it, it is a device.
void DeviceNamesAreDevicesInAnyDirectory(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddDirectory("WWIV"), "set up C:\\WWIV")) return;
  Dos& dos = machine.dos();
  Handle handle;
  // The path goes through a directory that holds no such file: the name alone makes it a device.
  if (checks.That(dos.Open("C:\\WWIV\\NUL", Access::kWrite, &handle).ok(),
                  "NUL opens in any directory")) {
    DeviceInfo info;
    checks.That(dos.GetDeviceInfo(handle, &info).ok() && info.isDevice && !info.isConsoleInput &&
                    !info.isConsoleOutput,
                "NUL is a device, not the console");
    // Raw mode belongs to devices; a disk file refuses the same call.
    checks.That(dos.SetRawMode(handle).ok(), "NUL takes raw mode");
    checks.That(WriteAll(dos, handle, "gone"), "NUL takes every byte");
    checks.That(dos.Close(handle).ok(), "closing NUL");
  }
  if (checks.That(dos.Open("C:\\nul.txt", Access::kRead, &handle).ok(),
                  "NUL with an extension opens, in any letter case")) {
    // Filled with ones, so a zero found later must have been put there by the read.
    std::uint8_t block[4] = {1, 1, 1, 1};
    std::size_t got = 9;
    bool read = dos.Read(handle, block, &got).ok();
    // Machines may answer a read of NUL in two ways, with an immediate end or with zero bytes, and
    // the trait tells which one to expect.
    if (machine.traits().nulInputEnds) {
      checks.That(read && got == 0, "a read of NUL gives nothing");
    } else {
      // The count is checked before the loop, which keeps the index inside the 4-byte block. The
      // loop then stops at the first byte that is not 0.
      bool nulBytes = read && got <= 4;
      for (std::size_t i = 0; nulBytes && i < got; ++i) nulBytes = block[i] == 0;
      checks.That(nulBytes, "a read of NUL gives NUL bytes");
    }
    checks.That(dos.Close(handle).ok(), "closing NUL");
  }
  // Makes sure that the earlier write of "gone" went to the device and not into a file in the
  // directory named in the path.
  checks.That(machine.FileBytes("WWIV\\NUL") == std::nullopt, "writing NUL made no file");
  // Whether a printer exists is up to the machine, so both outcomes are accepted, each with its
  // own check.
  Status printer = dos.Open("C:\\WWIV\\LPT1", Access::kWrite, &handle);
  if (printer.ok()) {
    DeviceInfo info;
    checks.That(dos.GetDeviceInfo(handle, &info).ok() && info.isDevice, "LPT1 is a device");
    checks.That(dos.Close(handle).ok(), "closing LPT1");
  } else {
    checks.That(printer.refusal() == Refusal::kDeviceUnavailable,
                "a device the machine lacks is kDeviceUnavailable");
  }
}

// Here standard input and output are disk files.
void ConIsTheConsoleWhateverStandardInputAndOutputAre(ContractMachine& machine, Checks& checks) {
  Dos& dos = machine.dos();
  for (Handle standard : {kStandardInput, kStandardOutput}) {
    // All three flags start set, so each must have been cleared by the call to pass.
    DeviceInfo info{true, true, true};
    checks.That(dos.GetDeviceInfo(standard, &info).ok() && !info.isDevice && !info.isConsoleInput &&
                    !info.isConsoleOutput,
                "standard input and output redirected to disk files are no devices");
  }
  for (Access access : {Access::kRead, Access::kWrite}) {
    Handle handle;
    // Goes on to the other access instead of ending the case, so a fault in one does not hide the
    // result of the other.
    if (!checks.That(dos.Open("C:\\CON", access, &handle).ok(), "CON opens")) continue;
    DeviceInfo info;
    // Both console flags are expected for either access: they describe the device, not what this
    // handle may do with it.
    checks.That(dos.GetDeviceInfo(handle, &info).ok() && info.isDevice && info.isConsoleInput &&
                    info.isConsoleOutput,
                "CON is console input and output while standard input and output are disk files");
    checks.That(dos.SetRawMode(handle).ok(), "CON takes raw mode");
    checks.That(dos.Close(handle).ok(), "closing CON");
  }
}

// Ctrl-Break's key word, 0000h, which DOSBox's console device takes out of
// the keyboard buffer when asked what it is, twice, and a letter.
void DeviceCallsTakeNoKey(ContractMachine& machine, Checks& checks) {
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Open("C:\\CON", Access::kRead, &handle).ok(), "CON opens")) return;
  // A key word has the scan code in its high byte and the character in its low one: 1E61h is the
  // key A with the letter "a". The letter comes last, so a lost zero word would move it forward.
  const KeyWord typed[] = {0x0000, 0x0000, 0x1E61};
  // The buffer is emptied before the typing, so keys left from earlier cannot disturb the
  // comparison below.
  if (machine.HasKeyBuffer()) {
    (void)machine.TakeKeys();
    machine.TypeKeys(typed);
  }
  DeviceInfo info;
  checks.That(dos.GetDeviceInfo(handle, &info).ok() && dos.SetRawMode(handle).ok() &&
                  dos.GetDeviceInfo(kStandardInput, &info).ok(),
              "device information and raw mode");
  // Without a key buffer to look into, the case checks only that the calls succeed.
  if (machine.HasKeyBuffer()) {
    std::vector<KeyWord> left = machine.TakeKeys();
    // The size is tested first, which keeps the three index accesses within the vector.
    checks.That(
        left.size() == 3 && left[0] == typed[0] && left[1] == typed[1] && left[2] == typed[2],
        "device information and raw mode take no key from the keyboard");
  }
  checks.That(dos.Close(handle).ok(), "closing CON");
}

void DiskFilesAreNoDevices(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "x", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &handle).ok(), "a file opens")) return;
  DeviceInfo info{true, true, true};
  checks.That(dos.GetDeviceInfo(handle, &info).ok() && !info.isDevice && !info.isConsoleInput &&
                  !info.isConsoleOutput,
              "a disk file is no device");
  Status raw = dos.SetRawMode(handle);
  // The handle is open and valid here: kInvalidHandle also stands for a call that does not fit
  // what the handle refers to, so this refusal alone does not mean that a file was closed.
  checks.That(Refuses(raw, Refusal::kInvalidHandle), "raw mode of a disk file is kInvalidHandle");
  checks.That(StartsWith(raw.message(), "raw mode C:\\DATA.TXT: "),
              "the refusal names the file by its path");
  checks.That(dos.Close(handle).ok(), "a close");
}

void TheRootIsTheCurrentDirectoryOfDriveC(ContractMachine& machine, Checks& checks) {
  Dos& dos = machine.dos();
  checks.That(dos.CurrentDrive() == 'C', "C: is the current drive");
  // Starts with a text so that the empty result must come from the call.
  std::string directory = "unset";
  checks.That(dos.CurrentDirectory('C', &directory).ok() && directory.empty(),
              "the root is C:'s current directory, as \"\"");
  checks.That(Refuses(dos.CurrentDirectory('Q', &directory), Refusal::kInvalidDrive),
              "the current directory of a drive that does not exist is kInvalidDrive");
}

void RelativePathsStartAtTheCurrentDirectory(ContractMachine& machine, Checks& checks) {
  // The order matters: AddFile makes the directories on the way, and only then can BBS\WWIV become
  // the current one.
  if (!checks.That(machine.AddFile("BBS\\WWIV\\DOOR.SYS", "caller", false) &&
                       machine.AddFile("BBS\\DOORHOP.CFG", "config", false) &&
                       machine.ChangeDirectory("BBS\\WWIV"),
                   "set up C:\\BBS\\WWIV as the current directory")) {
    return;
  }
  Dos& dos = machine.dos();
  std::string directory;
  // The drive is left out because the caller named it in the question, so a full path is the
  // drive, ":\" and this text.
  checks.That(dos.CurrentDirectory('C', &directory).ok() && directory == "BBS\\WWIV",
              "the current directory, without drive and leading backslash");
  checks.That(ReadAll(dos, "DOOR.SYS") == "caller", "a name alone is in the current directory");
  // Without a backslash after the colon, the path starts at the drive's current directory and not
  // at its root.
  checks.That(ReadAll(dos, "C:DOOR.SYS") == "caller",
              "a drive and a name are in the drive's current directory");
  // From BBS\WWIV this leads to BBS\DOORHOP.CFG, the same file the next check reaches from the
  // root.
  checks.That(ReadAll(dos, "..\\DOORHOP.CFG") == "config", ".. is the directory above");
  checks.That(ReadAll(dos, "\\BBS\\DOORHOP.CFG") == "config", "a leading backslash is the root");
}

void SeekingMovesFromEachOrigin(ContractMachine& machine, Checks& checks) {
  if (!checks.That(machine.AddFile("DATA.TXT", "0123456789", false), "set up C:\\DATA.TXT")) return;
  Dos& dos = machine.dos();
  Handle handle;
  if (!checks.That(dos.Open("C:\\DATA.TXT", Access::kRead, &handle).ok(), "a file opens")) return;
  // The rows build on each other through the shared handle and must stay in order. The first reads
  // at 3 and stops at 4; 4 + 2 is 6, and the read moves on to 7; 7 - 3 is 4. The last counts from
  // the end: 10 - 2 is 8.
  struct Row {
    std::int64_t offset;
    SeekOrigin origin;
    std::uint64_t position;
    char byte;  // read there, which moves the position on by one
    const char* what;
  };
  static constexpr Row rows[] = {
      {3, SeekOrigin::kStart, 3, '3', "a seek from the start"},
      {2, SeekOrigin::kCurrent, 6, '6', "a seek forward from the position"},
      {-3, SeekOrigin::kCurrent, 4, '4', "a seek back from the position"},
      {-2, SeekOrigin::kEnd, 8, '8', "a seek back from the end"},
  };
  for (const Row& row : rows) {
    std::uint64_t position = 99;
    std::uint8_t byte = 0;
    std::size_t got = 0;
    // In this file each byte is the digit of its own offset, so the byte read confirms the
    // position the seek reported.
    checks.That(dos.Seek(handle, row.offset, row.origin, &position).ok() &&
                    position == row.position && dos.Read(handle, std::span(&byte, 1), &got).ok() &&
                    got == 1 && byte == static_cast<std::uint8_t>(row.byte),
                row.what);
  }
  checks.That(dos.Close(handle).ok(), "a close");
}

// The case sets back what it found.
void BreakCheckingIsWhatWasLastSet(ContractMachine& machine, Checks& checks) {
  Dos& dos = machine.dos();
  // Break checking is a setting of DOS itself and not of one handle, so it has to be noted before
  // it is changed.
  bool found = dos.BreakChecking();
  // Both values are set in turn, so whichever one was found, at least one of the calls has to
  // change it.
  dos.SetBreakChecking(false);
  checks.That(!dos.BreakChecking(), "break checking off");
  dos.SetBreakChecking(true);
  checks.That(dos.BreakChecking(), "break checking on");
  dos.SetBreakChecking(found);
}

// A case is reached only through its row here: the functions are local to this unit, so a new one
// without a row is never run. The names repeat the functions' names, so a failure can be found by
// searching for it.
constexpr FileContractCase kCases[] = {
    {"OpeningTellsWhatIsMissing", OpeningTellsWhatIsMissing},
    {"NamesMatchWithoutRegardToLetterCase", NamesMatchWithoutRegardToLetterCase},
    {"ANameEndingInADotIsTheNameWithoutIt", ANameEndingInADotIsTheNameWithoutIt},
    {"RelativePathsStartAtTheCurrentDirectory", RelativePathsStartAtTheCurrentDirectory},
    {"ReadingGoesForwardAndEndsWithZeroBytes", ReadingGoesForwardAndEndsWithZeroBytes},
    {"OpeningForWritingKeepsTheContentUntilAZeroByteWriteCutsIt",
     OpeningForWritingKeepsTheContentUntilAZeroByteWriteCutsIt},
    {"CreateMakesOrEmptiesAFileUnderTheNameMatched", CreateMakesOrEmptiesAFileUnderTheNameMatched},
    {"CreateOpensForReadingAndWriting", CreateOpensForReadingAndWriting},
    {"AFileOpenForWritingIsHeldUntilItIsClosed", AFileOpenForWritingIsHeldUntilItIsClosed},
    {"SeekingMovesFromEachOrigin", SeekingMovesFromEachOrigin},
    {"ARefusalLeavesTheOutputsAsTheyWere", ARefusalLeavesTheOutputsAsTheyWere},
    {"EveryOpenHandleHasANumberOfItsOwn", EveryOpenHandleHasANumberOfItsOwn},
    {"CallsOnAHandleThatIsNotOpenAreRefused", CallsOnAHandleThatIsNotOpenAreRefused},
    {"ReadOnlyFilesRefuseWriting", ReadOnlyFilesRefuseWriting},
    {"DeviceNamesAreDevicesInAnyDirectory", DeviceNamesAreDevicesInAnyDirectory},
    {"ConIsTheConsoleWhateverStandardInputAndOutputAre",
     ConIsTheConsoleWhateverStandardInputAndOutputAre},
    {"DeviceCallsTakeNoKey", DeviceCallsTakeNoKey},
    {"DiskFilesAreNoDevices", DiskFilesAreNoDevices},
    {"TheRootIsTheCurrentDirectoryOfDriveC", TheRootIsTheCurrentDirectoryOfDriveC},
    {"BreakCheckingIsWhatWasLastSet", BreakCheckingIsWhatWasLastSet},
};

}  // namespace

// The span points to a constant array that lives as long as the program, so callers may keep it.
std::span<const FileContractCase> FileContractCases() { return kCases; }

}  // namespace doorhop::platform::contract
