// The program on Windows, under wine: the Windows build through the table
// of whole runs that the Linux and the DOS program pass too, the Windows
// services' file contract, and what the Windows services do of their own:
// drives mapped onto Windows directories that nothing leads out of, and
// a WWIV.BAT that another node holds. Skips where wine or the Windows
// build is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "end_to_end_cases.h"
#include "platform/contract/file_contract.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"
#include "wine_machine.h"

namespace doorhop::platform::contract {
void PrintTo(const FileContractCase& contractCase, std::ostream* out) { *out << contractCase.name; }
}  // namespace doorhop::platform::contract

namespace doorhop::test {
namespace {

class EndToEndOnWindows : public ::testing::TestWithParam<EndToEndCase> {
 protected:
  void SetUp() override {
    if (std::string missing = WindowsTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_P(EndToEndOnWindows, UnderWine) {
  const EndToEndCase& c = GetParam();
  CaseTree tree(c);
  ProgramOptions options;
  options.program = WindowsProgram("DOORHOP.EXE");
  options.workingDirectory = tree.StartDirectory(c);
  options.environment = {{"DOORHOP_DRIVE_C", WindowsPathOf(tree.Drive('C').path())},
                         {"DOORHOP_DRIVE_D", WindowsPathOf(tree.Drive('D').path())}};
  options.standardInput = c.input;
  ProgramResult result = RunProgram(UnderWine(options));
  EXPECT_EQ(result.output, c.expected.output) << result.errors;
  EXPECT_EQ(result.status, c.expected.status);
  EXPECT_EQ(tree.Read(c.batchFile), c.expected.batch);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndOnWindows, ::testing::ValuesIn(EndToEndCases()),
                         [](const ::testing::TestParamInfo<EndToEndCase>& param) {
                           return CaseTestName(param.param);
                         });

// The Windows services keep the file contract of platform/dos.h, each case
// in a run of the runner of its own (tests/windows/contract_runner.cc,
// built by the Windows build as CONTRACT.EXE) in an empty directory that
// is its drive C:, with standard input and output redirected to disk
// files; its report is all that standard output may hold.
class FileContractOnWindows
    : public ::testing::TestWithParam<platform::contract::FileContractCase> {};

TEST_P(FileContractOnWindows, UnderWine) {
  if (std::string missing = WindowsTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
  ScratchDir drive;
  ProgramOptions options;
  options.program = WindowsProgram("CONTRACT.EXE");
  options.arguments = {std::string(GetParam().name)};
  options.workingDirectory = drive.path();
  options.diskFiles = true;
  ProgramResult result = RunProgram(UnderWine(options));
  platform::contract::ReadReport read = platform::contract::ReadFileContractReport(result.output);
  for (const std::string& what : read.failed) ADD_FAILURE() << what;
  EXPECT_TRUE(read.whole) << "the report, with nothing else on standard output:\n"
                          << result.output << result.errors;
  EXPECT_EQ(result.status, 0);
  if (!read.skippedBecause.empty()) GTEST_SKIP() << read.skippedBecause;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileContractOnWindows,
    ::testing::ValuesIn(platform::contract::FileContractCases().begin(),
                        platform::contract::FileContractCases().end()),
    [](const ::testing::TestParamInfo<platform::contract::FileContractCase>& param) {
      return std::string(param.param.name);
    });

// A drive C: on a scratch directory, with the runs of the Windows program
// on it.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = WindowsTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
  }

  ProgramOptions Options(const std::string& relative = "") const {
    ProgramOptions options;
    options.program = WindowsProgram("DOORHOP.EXE");
    options.workingDirectory = relative.empty() ? drive.path() : drive.At(relative);
    options.environment = {{"DOORHOP_DRIVE_C", WindowsPathOf(drive.path())}};
    return options;
  }
  ProgramResult Run(const std::string& relative = "") const {
    return RunProgram(UnderWine(Options(relative)));
  }

  ScratchDir drive;
};

const std::string kEarlier = Batch("BBS.COM /B300 /S300 /O /H /V1");

// A node directory whose name is no DOS name: the run finds its
// DOORHOP.CFG and the files it names relative to it, through the alias
// its working directory goes by.
TEST_F(WindowsFiles, AWorkingDirectoryWithoutADosNameIsTheCurrentDirectory) {
  for (const char* node : {"doorhopper", "a+b", "archive.tar.gz", "node one"}) {
    SCOPED_TRACE(node);
    std::string at(node);
    drive.WriteFile(at + "/DOORHOP.CFG", CrLfLines({"DOOR.SYS", "WWIV", "N", "N", "ANN,4"}));
    drive.WriteFile(at + "/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
    drive.MakeDirectory(at + "/WWIV");
    ProgramResult result = Run(at);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(drive.ReadFile(at + "/WWIV/WWIV.BAT"), Batch("BBS.COM /B2400 /S2400 /O /H /V4"));
  }
}

// Windows itself would take one of them: the run takes neither.
TEST_F(WindowsFiles, NamesThatDifferOnlyInCaseAreNeitherOfThem) {
  drive.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
  drive.WriteFile("door.sys", "COM0:\r\n");
  drive.WriteFile("DOOR.SYS", "COM0:\r\n");
  drive.WriteFile("WWIV/WWIV.BAT", kEarlier);
  ProgramResult result = Run();
  EXPECT_EQ(result.output, BannerBytes() + kDoorTrapLines);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), kEarlier);
}

// Links on the way and at the end, made as Linux makes them, which wine
// follows by itself without a word: only where Windows says the entry
// really lies keeps the run inside its drive.
TEST_F(WindowsFiles, NothingOutsideTheDriveCanBeReached) {
  const std::string caller = "COM0:\r\n";
  struct Case {
    const char* name;
    std::function<void(const ScratchDir& drive, const ScratchDir& outside)> setUp;
    int status;
  } cases[] = {
      {"the WWIV directory a link out of the drive",
       [&](const ScratchDir& d, const ScratchDir& o) {
         d.WriteFile("DOOR.SYS", caller);
         o.MakeDirectory("wwiv");
         ASSERT_EQ(symlink(o.At("wwiv").c_str(), d.At("WWIV").c_str()), 0);
       },
       1},
      {"WWIV.BAT a link to a file outside",
       [&](const ScratchDir& d, const ScratchDir& o) {
         d.WriteFile("DOOR.SYS", caller);
         o.WriteFile("kept", kEarlier);
         d.MakeDirectory("WWIV");
         ASSERT_EQ(symlink(o.At("kept").c_str(), d.At("WWIV/WWIV.BAT").c_str()), 0);
       },
       1},
      {"WWIV.BAT a second name of a file outside",
       [&](const ScratchDir& d, const ScratchDir& o) {
         d.WriteFile("DOOR.SYS", caller);
         o.WriteFile("kept", kEarlier);
         d.MakeDirectory("WWIV");
         ASSERT_EQ(link(o.At("kept").c_str(), d.At("WWIV/WWIV.BAT").c_str()), 0);
       },
       1},
      {"the door file a link up and out of the drive",
       [&](const ScratchDir& d, const ScratchDir& o) {
         o.WriteFile("DOOR.SYS", caller);
         d.MakeDirectory("WWIV");
         std::string up = std::filesystem::relative(o.At("DOOR.SYS"), d.path()).string();
         ASSERT_EQ(symlink(up.c_str(), d.At("DOOR.SYS").c_str()), 0);
       },
       1},
      {"the WWIV directory a link inside the drive",
       [&](const ScratchDir& d, const ScratchDir&) {
         d.WriteFile("DOOR.SYS", caller);
         d.MakeDirectory("nodes/wwiv");
         ASSERT_EQ(symlink("nodes/wwiv", d.At("WWIV").c_str()), 0);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tree;
    ScratchDir outside;
    tree.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
    c.setUp(tree, outside);
    ProgramOptions options;
    options.program = WindowsProgram("DOORHOP.EXE");
    options.workingDirectory = tree.path();
    options.environment = {{"DOORHOP_DRIVE_C", WindowsPathOf(tree.path())}};
    ProgramResult result = RunProgram(UnderWine(options));
    EXPECT_EQ(result.status, c.status);
    const std::string written = Batch("BBS.COM /O  /M /V1");
    if (c.status == 0) {
      EXPECT_EQ(result.output, BannerBytes());
      EXPECT_EQ(tree.ReadFile("nodes/wwiv/WWIV.BAT"), written);
    } else {
      EXPECT_EQ(result.output, BannerBytes() + kDoorTrapLines);
    }
    for (const char* left : {"kept", "wwiv/WWIV.BAT"}) {
      EXPECT_NE(outside.ReadFile(left), written) << left << " outside the drive was written";
    }
  }
}

// With no DOORHOP_DRIVE_ variable the drives are Windows's own, and the
// working directory is the current directory of its drive (wine's Z:).
TEST_F(WindowsFiles, WithoutMappingsTheDrivesAreWindowsOwn) {
  drive.WriteFile("node/DOORHOP.CFG", CrLfLines({"DOOR.SYS", "..\\WWIV", "N", "N", "ANN,4"}));
  drive.WriteFile("node/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
  drive.MakeDirectory("WWIV");
  ProgramOptions options = Options("node");
  options.environment.clear();
  ProgramResult result = RunProgram(UnderWine(options));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), Batch("BBS.COM /B2400 /S2400 /O /H /V4"));
}

// Another node holds WWIV.BAT while it writes it (tests/windows/hold.cc):
// a run waits for it, and gives up after about five seconds, as access
// denied, leaving the file as the other node made it.
TEST_F(WindowsFiles, AHeldBatchFileIsWaitedForAndThenRefused) {
  drive.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
  drive.WriteFile("DOOR.SYS", "COM0:\r\n");
  // How long the other node holds it: far beyond the wait, then well within.
  for (const char* holding : {"9000", "1500"}) {
    SCOPED_TRACE(std::string("held for ") + holding + " ms");
    drive.WriteFile("WWIV/WWIV.BAT", kEarlier);
    std::filesystem::remove(drive.At("held"));
    ProgramOptions hold;
    hold.program = WindowsProgram("HOLD.EXE");
    hold.arguments = {WindowsPathOf(drive.At("WWIV/WWIV.BAT")), holding,
                      WindowsPathOf(drive.At("held"))};
    int holder = StartProgram(UnderWine(hold));
    for (int i = 0; i < 600 && !drive.Exists("held"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(drive.Exists("held")) << "HOLD.EXE did not hold the file";
    ProgramResult result = Run();
    EXPECT_EQ(FinishProgram(holder), 0);
    if (std::string(holding) == "9000") {
      EXPECT_EQ(result.output, BannerBytes() + kDoorTrapLines);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), kEarlier);
    } else {
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), Batch("BBS.COM /O  /M /V1"));
    }
  }
}

// Nodes 1 to 4 share the one WWIV directory and run at the same moment:
// whichever writes last, WWIV.BAT holds one node's whole command.
TEST_F(WindowsFiles, NodesWritingAtTheSameMomentLeaveOneWholeCommand) {
  std::set<std::string> commands;
  drive.MakeDirectory("WWIV");
  for (int node = 1; node <= 4; ++node) {
    std::string dir = "NODE" + std::to_string(node);
    std::string rate(static_cast<std::size_t>(node) * 150, static_cast<char>('0' + node));
    drive.WriteFile(dir + "/DOORHOP.CFG",
                    CrLfLines({"C:\\" + dir + "\\DOOR.SYS", "C:\\WWIV", "N", "N", "ANN CALLER,1"}));
    drive.WriteFile(dir + "/DOOR.SYS", DoorSys("COM1:", rate, "38400", "ANN CALLER"));
    commands.insert(Batch("BBS.COM /B" + rate + " /S38400 /O /H /V1"));
  }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every other round starts without the file: the nodes create it.
    if (round % 2 == 0) std::filesystem::remove(drive.At("WWIV/WWIV.BAT"));
    std::vector<int> runs;
    for (int node = 1; node <= 4; ++node) {
      runs.push_back(StartProgram(UnderWine(Options("NODE" + std::to_string(node)))));
    }
    for (int run : runs) EXPECT_EQ(FinishProgram(run), 0);
    std::string batch = drive.ReadFile("WWIV/WWIV.BAT");
    ASSERT_EQ(commands.count(batch), 1u) << batch.substr(0, 120);
  }
}

}  // namespace
}  // namespace doorhop::test
