// The file behaviour that the Linux host and the simulated machine must
// share, run against both, so that tests on the simulated machine say
// something about the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/files/host_dos.h"
#include "platform/host/files/unique_fd.h"
#include "platform/sim/sim_machine.h"
#include "scratch_dir.h"

namespace doorhop::platform {
namespace {

// A machine with drive C: only, its root the current directory, and
// standard input and output redirected to empty disk files (as the
// simulated machine starts). Paths given to the set-up calls are relative
// to C:\ with "/" between components, as a host would write them.
class ContractMachine {
 public:
  // The fixture deletes its machine through this base class, so the destructor must be virtual.
  virtual ~ContractMachine() = default;
  virtual Dos& dos() = 0;
  // The default for `readOnly` stands only here. It applies because the tests call through the
  // base class; the overrides don't repeat it. Tests add "bbs/door.sys" without adding "bbs"
  // first, so an implementation must supply the directory too.
  virtual void AddFile(const std::string& path, std::string_view bytes, bool readOnly = false) = 0;
  virtual void AddDirectory(const std::string& path) = 0;
  // An empty file gives "", a missing one gives nullopt; the tests rely on the difference.
  virtual std::optional<std::string> FileBytes(const std::string& path) = 0;
};

// Runs the contract on the simulated machine, whose own set-up calls take full DOS paths, so each
// path is translated by DosName first.
class SimContract final : public ContractMachine {
 public:
  Dos& dos() override { return machine.dos; }
  void AddFile(const std::string& path, std::string_view bytes, bool readOnly) override {
    machine.dos.AddFile(DosName(path), bytes, readOnly);
  }
  void AddDirectory(const std::string& path) override { machine.dos.AddDirectory(DosName(path)); }
  std::optional<std::string> FileBytes(const std::string& path) override {
    return machine.dos.FileBytes(DosName(path));
  }

 private:
  // "wwiv/wwiv.bat" becomes "C:\wwiv\wwiv.bat". The path is taken by value so that it can be
  // changed in place.
  static std::string DosName(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:\\" + path;
  }
  sim::SimMachine machine;
};

// Runs the contract on the Linux host's files, with one scratch directory as the root of C: and a
// second one for the files behind standard input and output.
class HostContract final : public ContractMachine {
 public:
  HostContract() {
    host::files::HostSettings settings;
    settings.drives['C'] = scratch.path();
    settings.holdWaitMs = 50;  // nothing else runs that could let a held file go
    // These files live outside `scratch`, so they never show up on drive C:. The input file has to
    // exist before it is opened, whereas O_CREAT makes the output file.
    standard.WriteFile("in", "");
    standardInput.Reset(open(standard.At("in").c_str(), O_RDONLY | O_CLOEXEC));
    standardOutput.Reset(open(standard.At("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    // The settings get bare descriptor numbers; the UniqueFd members go on owning them and must
    // stay open as long as `hostDos` is in use.
    settings.standardInputFd = standardInput.get();
    settings.standardOutputFd = standardOutput.get();
    hostDos = host::files::NewHostDos(settings);
  }
  Dos& dos() override { return *hostDos; }
  void AddFile(const std::string& path, std::string_view bytes, bool readOnly) override {
    scratch.WriteFile(path, bytes);
    // The mode changes after the bytes are written, as a read-only file could not be filled this
    // way.
    if (readOnly) chmod(scratch.At(path).c_str(), 0444);
  }
  void AddDirectory(const std::string& path) override { scratch.MakeDirectory(path); }
  std::optional<std::string> FileBytes(const std::string& path) override {
    std::string bytes = scratch.ReadFile(path);
    if (bytes == "<none>") return std::nullopt;
    return bytes;
  }

 private:
  test::ScratchDir scratch;
  test::ScratchDir standard;
  host::files::UniqueFd standardInput;
  host::files::UniqueFd standardOutput;
  // Declared last and so destroyed first, while the descriptors and directories it works on still
  // exist.
  std::unique_ptr<Dos> hostDos;
};

// One row of the test table: a name for the reports and a factory, so that a machine is built only
// when a test needs it.
struct Implementation {
  const char* name;
  std::function<std::unique_ptr<ContractMachine>()> make;
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the object's
  // raw bytes.
  friend void PrintTo(const Implementation& implementation, std::ostream* out) {
    *out << implementation.name;
  }
};

// GoogleTest builds a new fixture for every test, and the constructor makes a new machine, so
// files, handles and numbering never carry over from one test to the next.
class FileContract : public ::testing::TestWithParam<Implementation> {
 protected:
  FileContract() : machine(GetParam().make()) {}
  Dos& dos() { return machine->dos(); }
  std::unique_ptr<ContractMachine> machine;

  // Gives the refusal of an opening, or nullopt when it succeeds. A successful opening is closed
  // at once; otherwise one for writing would hold the file against the test's next step.
  std::optional<Refusal> OpenRefusal(std::string_view path, Access access) {
    Handle handle;
    Status status = dos().Open(path, access, &handle);
    if (status.ok()) {
      EXPECT_TRUE(dos().Close(handle).ok());
      return std::nullopt;
    }
    return status.refusal();
  }

  // Reads until a read gives 0 bytes: "caller" takes one read of 6 and a second of 0. A refused
  // read also ends the loop, since it sets `got` to 0.
  std::string ReadAll(std::string_view path) {
    Handle handle;
    EXPECT_TRUE(dos().Open(path, Access::kRead, &handle).ok());
    std::string bytes;
    std::uint8_t block[7];
    std::size_t got;
    do {
      EXPECT_TRUE(dos().Read(handle, block, &got).ok());
      bytes.append(reinterpret_cast<char*>(block), got);
    } while (got > 0);
    EXPECT_TRUE(dos().Close(handle).ok());
    return bytes;
  }

  // An empty `bytes` makes a zero-byte write, which cuts the file at the handle's position. The
  // ASSERT needs a void function and leaves only this helper, not the test that called it.
  void Write(Handle handle, std::string_view bytes) {
    std::size_t taken = 0;
    auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(dos().Write(handle, span, &taken).ok());
    EXPECT_EQ(taken, bytes.size());
  }
};

TEST_P(FileContract, OpeningTellsWhatIsMissing) {
  machine->AddFile("bbs/door.sys", "x");
  EXPECT_EQ(OpenRefusal("C:\\BBS\\NONE.SYS", Access::kRead), Refusal::kFileNotFound);
  EXPECT_EQ(OpenRefusal("C:\\NONE\\DOOR.SYS", Access::kRead), Refusal::kPathNotFound);
  // DOOR.SYS exists but is a file, so nothing can lie below it: the way is wrong, not the last
  // name.
  EXPECT_EQ(OpenRefusal("C:\\BBS\\DOOR.SYS\\X", Access::kRead), Refusal::kPathNotFound);
  EXPECT_EQ(OpenRefusal("Q:\\DOOR.SYS", Access::kRead), Refusal::kInvalidDrive);
  // The doubled escapes make two separators in a row here and one at the end in the next check;
  // both leave an empty component.
  EXPECT_EQ(OpenRefusal("C:\\BBS\\\\DOOR.SYS", Access::kRead), Refusal::kPathNotFound);
  EXPECT_EQ(OpenRefusal("C:\\BBS\\", Access::kRead), Refusal::kPathNotFound);
  // Without the separator at the end, the path does find the directory, and the refusal changes to
  // kAccessDenied for either access.
  EXPECT_EQ(OpenRefusal("C:\\BBS", Access::kRead), Refusal::kAccessDenied);
  EXPECT_EQ(OpenRefusal("C:\\BBS", Access::kWrite), Refusal::kAccessDenied);
  EXPECT_EQ(OpenRefusal("C:\\BBS\\DOOR.SYS", Access::kRead), std::nullopt);
}

TEST_P(FileContract, NamesMatchWithoutRegardToLetterCase) {
  machine->AddFile("bbs/door.sys", "caller");
  EXPECT_EQ(ReadAll("C:\\BBS\\DOOR.SYS"), "caller");
  // Lower-case drive letter, slashes and mixed case all at once, against an entry the host stores
  // as "bbs/door.sys".
  EXPECT_EQ(ReadAll("c:/Bbs/Door.Sys"), "caller");
  EXPECT_EQ(ReadAll("BBS\\DOOR.SYS"), "caller");  // relative to the root
  // Only letter case: a longer name is another name.
  machine->AddFile("launchfile", "long");
  // The name is "launchfile" split into eight letters and two; it must not match as a shortened
  // form.
  EXPECT_EQ(OpenRefusal("C:\\LAUNCHFI.LE", Access::kRead), Refusal::kFileNotFound);
}

// As under DOS, "DOOR." is the file DOOR and "WILDCAT." the directory
// WILDCAT; a name with two dots at its end is another name.
TEST_P(FileContract, ANameEndingInADotIsTheNameWithoutIt) {
  machine->AddFile("wildcat/door", "caller");
  EXPECT_EQ(ReadAll("C:\\WILDCAT\\DOOR."), "caller");
  EXPECT_EQ(ReadAll("C:\\WILDCAT.\\DOOR"), "caller");
  Handle handle;
  ASSERT_TRUE(dos().Create("C:\\WILDCAT.\\NEW.", &handle).ok());
  ASSERT_TRUE(dos().Close(handle).ok());
  // The new file takes its letters from the path, without the dot, inside the existing directory
  // "wildcat".
  EXPECT_EQ(machine->FileBytes("wildcat/NEW"), "");
  EXPECT_EQ(OpenRefusal("C:\\WILDCAT\\DOOR..", Access::kRead), Refusal::kFileNotFound);
}

TEST_P(FileContract, ReadingGoesForwardAndEndsWithZeroBytes) {
  machine->AddFile("data.txt", "0123456789");
  Handle handle;
  ASSERT_TRUE(dos().Open("C:\\DATA.TXT", Access::kRead, &handle).ok());
  std::uint8_t block[4];
  std::size_t got;
  std::vector<std::size_t> counts;
  do {
    ASSERT_TRUE(dos().Read(handle, block, &got).ok());
    counts.push_back(got);
  } while (got > 0);
  // Ten bytes through a block of four: two full reads, the remaining 2, then 0 for the end.
  EXPECT_EQ(counts, (std::vector<std::size_t>{4, 4, 2, 0}));
  EXPECT_TRUE(dos().Close(handle).ok());
  // A second close finds the number no longer open.
  EXPECT_EQ(dos().Close(handle).refusal(), Refusal::kInvalidHandle);
}

TEST_P(FileContract, OpenForWritingKeepsTheContentUntilAZeroByteWriteCutsIt) {
  machine->AddFile("wwiv/wwiv.bat", "old content");
  Handle handle;
  ASSERT_TRUE(dos().Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &handle).ok());
  EXPECT_EQ(machine->FileBytes("wwiv/wwiv.bat"), "old content");
  // Three bytes replace "old" and leave the other eight, " content", in place; opening for writing
  // doesn't cut.
  Write(handle, "NEW");
  EXPECT_EQ(machine->FileBytes("wwiv/wwiv.bat"), "NEW content");
  Write(handle, "");  // cuts at the position, 3
  EXPECT_TRUE(dos().Close(handle).ok());
  EXPECT_EQ(machine->FileBytes("wwiv/wwiv.bat"), "NEW");
  // Reading a handle opened for writing is refused on DOS; it is never done.
}

TEST_P(FileContract, CreateMakesOrEmptiesAFileUnderTheNameMatched) {
  machine->AddDirectory("wwiv");
  Handle handle;
  ASSERT_TRUE(dos().Create("C:\\WWIV\\WWIV.BAT", &handle).ok());
  Write(handle, "first");
  ASSERT_TRUE(dos().Close(handle).ok());
  EXPECT_EQ(ReadAll("C:\\wwiv\\wwiv.bat"), "first");
  // Other letter case finds the file made above, so the old "first" must be gone afterwards rather
  // than sit beside a second file.
  ASSERT_TRUE(dos().Create("C:\\wwiv\\Wwiv.Bat", &handle).ok());  // the same file
  ASSERT_TRUE(dos().Close(handle).ok());
  EXPECT_EQ(ReadAll("C:\\WWIV\\WWIV.BAT"), "");
  EXPECT_EQ(dos().Create("C:\\NONE\\WWIV.BAT", &handle).refusal(), Refusal::kPathNotFound);
}

TEST_P(FileContract, AFileOpenForWritingIsHeldUntilItIsClosed) {
  machine->AddFile("wwiv/wwiv.bat", "old");
  Handle writer;
  ASSERT_TRUE(dos().Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &writer).ok());
  // On the host this refusal comes only after the wait of 50 ms set in HostContract, and so does
  // that of the Create below.
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\WWIV.BAT", Access::kWrite), Refusal::kAccessDenied);
  Handle other;
  EXPECT_EQ(dos().Create("C:\\WWIV\\WWIV.BAT", &other).refusal(), Refusal::kAccessDenied);
  EXPECT_EQ(machine->FileBytes("wwiv/wwiv.bat"), "old");  // the refused Create cut nothing
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\WWIV.BAT", Access::kRead), std::nullopt);
  ASSERT_TRUE(dos().Close(writer).ok());
  // Closing the writer ends the hold, so the opening refused above now succeeds.
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\WWIV.BAT", Access::kWrite), std::nullopt);
}

TEST_P(FileContract, CreateOpensForReadingAndWriting) {
  Handle handle;
  ASSERT_TRUE(dos().Create("C:\\NEW.TXT", &handle).ok());
  Write(handle, "abc");
  // Starts at 9 so that the 0 expected below can only come from Seek.
  std::uint64_t position = 9;
  // After the write the position is 3, the end of the file, where a read would give nothing.
  ASSERT_TRUE(dos().Seek(handle, 0, SeekOrigin::kStart, &position).ok());
  EXPECT_EQ(position, 0u);
  std::uint8_t bytes[8];
  std::size_t got = 0;
  ASSERT_TRUE(dos().Read(handle, bytes, &got).ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "abc");
  EXPECT_TRUE(dos().Close(handle).ok());
}

// The first file gets handle 5, as under DOS; a refusal leaves the outputs
// as dos.h says, and a handle is used only as it was opened.
TEST_P(FileContract, HandlesAndWhatARefusalLeaves) {
  machine->AddFile("data.txt", "x");
  // The outputs in this test start at odd values, so an untouched one (-7, 9, "kept") can be told
  // from one that was set to 0.
  Handle handle = -7;
  EXPECT_EQ(dos().Open("C:\\NONE.TXT", Access::kRead, &handle).refusal(), Refusal::kFileNotFound);
  EXPECT_EQ(handle, -7);
  ASSERT_TRUE(dos().Open("C:\\DATA.TXT", Access::kRead, &handle).ok());
  EXPECT_EQ(handle, 5);
  std::size_t taken = 9;
  const std::uint8_t byte = 'y';
  EXPECT_EQ(dos().Write(handle, std::span(&byte, 1), &taken).refusal(), Refusal::kAccessDenied);
  EXPECT_EQ(taken, 0u);
  ASSERT_TRUE(dos().Close(handle).ok());
  std::uint8_t bytes[4];
  std::size_t got = 9;
  // `handle` still has the number 5, which was closed just above.
  EXPECT_EQ(dos().Read(handle, bytes, &got).refusal(), Refusal::kInvalidHandle);
  EXPECT_EQ(got, 0u);
  std::uint64_t position = 9;
  EXPECT_EQ(dos().Seek(handle, 0, SeekOrigin::kStart, &position).refusal(), Refusal::kInvalidHandle);
  EXPECT_EQ(position, 9u);
  DeviceInfo info;
  EXPECT_EQ(dos().GetDeviceInfo(handle, &info).refusal(), Refusal::kInvalidHandle);
  std::string directory = "kept";
  EXPECT_EQ(dos().CurrentDirectory('Q', &directory).refusal(), Refusal::kInvalidDrive);
  EXPECT_EQ(directory, "kept");

  ASSERT_TRUE(dos().Open("C:\\DATA.TXT", Access::kWrite, &handle).ok());
  // Both machines move on to 6 although 5 is free again, unlike DOS, which would give 5 back.
  EXPECT_EQ(handle, 6);  // a new number
  EXPECT_EQ(dos().Read(handle, bytes, &got).refusal(), Refusal::kAccessDenied);
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(dos().Close(handle).ok());
}

TEST_P(FileContract, ReadOnlyFilesRefuseWriting) {
  machine->AddFile("wwiv/wwiv.bat", "kept", /*readOnly=*/true);
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\WWIV.BAT", Access::kWrite), Refusal::kAccessDenied);
  Handle handle;
  EXPECT_EQ(dos().Create("C:\\WWIV\\WWIV.BAT", &handle).refusal(), Refusal::kAccessDenied);
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\WWIV.BAT", Access::kRead), std::nullopt);
  // The refused Create must not have cut the file.
  EXPECT_EQ(machine->FileBytes("wwiv/wwiv.bat"), "kept");
}

TEST_P(FileContract, DeviceNamesAreDevicesInAnyDirectory) {
  machine->AddDirectory("wwiv");
  Handle handle;
  ASSERT_TRUE(dos().Open("C:\\WWIV\\NUL", Access::kWrite, &handle).ok());
  DeviceInfo info;
  ASSERT_TRUE(dos().GetDeviceInfo(handle, &info).ok());
  EXPECT_TRUE(info.isDevice);
  EXPECT_FALSE(info.isConsoleInput || info.isConsoleOutput);
  EXPECT_TRUE(dos().SetRawMode(handle).ok());
  Write(handle, "gone");
  EXPECT_TRUE(dos().Close(handle).ok());
  // The extension doesn't matter: "nul.txt" is the device NUL, and its input ends at once, so
  // `got` goes from 9 to 0.
  ASSERT_TRUE(dos().Open("C:\\nul.txt", Access::kRead, &handle).ok());
  std::uint8_t block[4];
  std::size_t got = 9;
  EXPECT_TRUE(dos().Read(handle, block, &got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(dos().Close(handle).ok());
  // LPT1 is known as a device name but neither machine has it, so it is neither a missing file nor
  // a new one.
  EXPECT_EQ(OpenRefusal("C:\\WWIV\\LPT1", Access::kWrite), Refusal::kDeviceUnavailable);
  EXPECT_EQ(machine->FileBytes("wwiv/nul"), std::nullopt);
}

// CON is DOS's console device, console input and output whatever standard
// input and output are; here both are disk files.
TEST_P(FileContract, ConIsTheConsoleWhateverStandardInputAndOutputAre) {
  DeviceInfo info;
  // Both machines start with standard input and output on disk files, so no flag may be set for
  // them.
  for (Handle standard : {kStandardInput, kStandardOutput}) {
    ASSERT_TRUE(dos().GetDeviceInfo(standard, &info).ok());
    EXPECT_FALSE(info.isDevice || info.isConsoleInput || info.isConsoleOutput) << standard;
  }
  for (Access access : {Access::kRead, Access::kWrite}) {
    SCOPED_TRACE(access == Access::kRead ? "for reading" : "for writing");
    Handle handle;
    ASSERT_TRUE(dos().Open("C:\\CON", access, &handle).ok());
    // Cleared because the second pass would otherwise start with the flags the first one set.
    info = {};
    ASSERT_TRUE(dos().GetDeviceInfo(handle, &info).ok());
    EXPECT_TRUE(info.isDevice && info.isConsoleInput && info.isConsoleOutput);
    EXPECT_TRUE(dos().Close(handle).ok());
  }
}

TEST_P(FileContract, DiskFilesAreNoDevices) {
  machine->AddFile("data.txt", "x");
  Handle handle;
  ASSERT_TRUE(dos().Open("C:\\DATA.TXT", Access::kRead, &handle).ok());
  DeviceInfo info;
  ASSERT_TRUE(dos().GetDeviceInfo(handle, &info).ok());
  EXPECT_FALSE(info.isDevice || info.isConsoleInput || info.isConsoleOutput);
  // Raw mode is for devices; the same call succeeds on NUL in the device test above.
  EXPECT_FALSE(dos().SetRawMode(handle).ok());
  EXPECT_TRUE(dos().Close(handle).ok());
}

TEST_P(FileContract, TheRootIsTheCurrentDirectoryOfDriveC) {
  EXPECT_EQ(dos().CurrentDrive(), 'C');
  // Starts as "unset" because the root's answer is the empty string, which a fresh string would
  // already hold.
  std::string directory = "unset";
  EXPECT_TRUE(dos().CurrentDirectory('C', &directory).ok());
  EXPECT_EQ(directory, "");
  EXPECT_EQ(dos().CurrentDirectory('Q', &directory).refusal(), Refusal::kInvalidDrive);
}

// Runs each TEST_P above once per row, on the host and on the simulated machine. A further
// implementation needs only a ContractMachine of its own and a row here.
INSTANTIATE_TEST_SUITE_P(
    HostAndSimulatedMachine, FileContract,
    ::testing::Values(Implementation{"Host", [] { return std::make_unique<HostContract>(); }},
                      Implementation{"Sim", [] { return std::make_unique<SimContract>(); }}),
    [](const ::testing::TestParamInfo<Implementation>& param) {
      // Becomes the end of the test's name, as in ".../Host", so a row's name must be unique and
      // made of letters, digits or underscores.
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace doorhop::platform
