// The program on DOS, in DOSBox: the DOS build through the table of whole
// runs that the Linux program passes too, the DOS services' file contract,
// too little memory, and a WWIV.BAT that the Linux program wrote run by
// DOS with a stand-in BBS.COM (tests/dos/bbs.asm) that records the command
// tail it was given (the documents' door scripts: door_script_test.cc).
// Skips where DOSBox, NASM or the DOS build is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "build_outputs.h"
#include "dos_machine.h"
#include "end_to_end_cases.h"
#include "platform/contract/file_contract.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::platform::contract {
void PrintTo(const FileContractCase& contractCase, std::ostream* out) { *out << contractCase.name; }
}  // namespace doorhop::platform::contract

namespace doorhop::test {
namespace {

// An earlier caller's WWIV.BAT, which a run that fails must leave as it is.
constexpr const char* kEarlier = "@echo off\r\nBBS.COM /B300 /S300 /O /H /V1\r\n";

class EndToEndOnDos : public ::testing::TestWithParam<EndToEndCase> {
 protected:
  void SetUp() override {
    if (std::string missing = DosTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_P(EndToEndOnDos, InDosBox) {
  const EndToEndCase& c = GetParam();
  CaseTree tree(c);
  ScratchDir tools;
  ASSERT_TRUE(CopyDosProgram(tools.path()));
  tools.WriteFile("IN.TXT", c.input);
  DosBox dos;
  dos.Mount('C', tree.Drive('C').path());
  dos.Mount('D', tree.Drive('D').path());
  dos.Mount('T', tools.path());
  std::string directory = c.start.substr(2);
  std::replace(directory.begin(), directory.end(), '/', '\\');
  std::vector<std::string> commands = {c.start.substr(0, 2), "CD " + directory};
  for (const std::string& line : RunAndKeepStatus("T:\\DOORHOP.EXE <T:\\IN.TXT >T:\\OUT.TXT")) {
    commands.push_back(line);
  }
  std::string log;
  ASSERT_TRUE(dos.Run(commands, &log)) << log;
  const RunOutcome& expected = c.onDos ? *c.onDos : c.expected;
  if (c.onDos) std::cout << "DOS answers otherwise here: " << c.whyDosDiffers << "\n";
  EXPECT_EQ(tools.ReadFile("OUT.TXT"), expected.output);
  EXPECT_EQ(StatusKept(tools), expected.status);
  EXPECT_EQ(tree.Read(c.batchFile), expected.batch);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndOnDos, ::testing::ValuesIn(EndToEndCases()),
                         [](const ::testing::TestParamInfo<EndToEndCase>& param) {
                           return CaseTestName(param.param);
                         });

// The DOS services keep the file contract of platform/dos.h, each case in
// a run of the probe of its own (tests/dos/dos_contract_probe.cc, built
// by the DOS build as PROBE.EXE) on an empty drive C:, with standard input and output
// redirected; its report is all that standard output may hold.
class FileContractOnDos : public ::testing::TestWithParam<platform::contract::FileContractCase> {};

TEST_P(FileContractOnDos, InDosBox) {
  if (std::string missing = DosTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
  ScratchDir drive;
  ScratchDir tools;
  ASSERT_TRUE(std::filesystem::copy_file(build::kDosProbe, tools.At("PROBE.EXE")));
  tools.WriteFile("IN.TXT", "");
  DosBox dos;
  dos.Mount('C', drive.path());
  dos.Mount('T', tools.path());
  std::string log;
  ASSERT_TRUE(dos.Run(
      {"C:", "T:\\PROBE.EXE " + std::string(GetParam().name) + " <T:\\IN.TXT >T:\\OUT.TXT"}, &log))
      << log;
  std::string report = tools.ReadFile("OUT.TXT");
  platform::contract::ReadReport read = platform::contract::ReadFileContractReport(report);
  for (const std::string& what : read.failed) ADD_FAILURE() << what;
  EXPECT_TRUE(read.whole) << "the report, with nothing else on standard output:\n" << report;
  if (!read.skippedBecause.empty()) GTEST_SKIP() << read.skippedBecause;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileContractOnDos,
    ::testing::ValuesIn(platform::contract::FileContractCases().begin(),
                        platform::contract::FileContractCases().end()),
    [](const ::testing::TestParamInfo<platform::contract::FileContractCase>& param) {
      return std::string(param.param.name);
    });

// Less memory than the tiny model's 64 KiB: tests/dos/squeeze.asm leaves a
// given number of paragraphs free and runs the program there.
class LittleMemoryOnDos : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = DosTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(CopyDosProgram(tools.path()));
    ASSERT_TRUE(CopyDosTool("SQUEEZE.COM", tools.At("SQUEEZE.COM")));
    // What the MZ header asks for at least: the PSP, the image, and the
    // paragraphs after it that data, the smallest heap and the stack need.
    std::ifstream image(DosProgram(), std::ios::binary);
    unsigned char header[12] = {};
    image.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&header](int at) { return header[at] | header[at + 1] << 8; };
    int fileBytes = (word(4) - 1) * 512 + (word(2) == 0 ? 512 : word(2));
    least = 0x10 + (fileBytes - word(8) * 16 + 15) / 16 + word(10);
    drive.WriteFile("DOOR.SYS", "COM0:\r\n");
    drive.WriteFile("WWIV/WWIV.BAT", kEarlier);
  }

  // Runs the program with `paragraphs` free; the status, or "refused" with
  // DOS's error when DOS did not start it.
  std::string RunWith(int paragraphs) {
    char command[64];
    std::snprintf(command, sizeof command, "T:\\SQUEEZE %04X T:\\DOORHOP.EXE", paragraphs);
    DosBox dos;
    dos.Mount('C', drive.path());
    dos.Mount('T', tools.path());
    std::string log;
    EXPECT_TRUE(dos.Run(
        {"C:", std::string(command) + " <T:\\IN.TXT >T:\\OUT.TXT", "IF ERRORLEVEL 208 GOTO REFUSED",
         "IF ERRORLEVEL 1 GOTO FAILED", "ECHO 0>T:\\STATUS.TXT", "GOTO DONE", ":REFUSED",
         "ECHO refused>T:\\STATUS.TXT", "GOTO DONE", ":FAILED", "ECHO 1>T:\\STATUS.TXT", ":DONE"},
        &log))
        << log;
    std::string status = tools.ReadFile("STATUS.TXT");
    return status.substr(0, status.find_first_of(" \r\n"));
  }

  ScratchDir drive;
  ScratchDir tools;
  int least = 0;
};

TEST_F(LittleMemoryOnDos, TooLittleForTheProgramIsDossRefusal) {
  drive.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
  tools.WriteFile("IN.TXT", "k");
  EXPECT_EQ(RunWith(least - 0x20), "refused");
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), kEarlier);
}

// With a little more than the least, the heap is small: a run that needs
// little passes, one whose item does not fit ends through the failure path
// in force.
TEST_F(LittleMemoryOnDos, ASmallHeapRunsOutThroughTheFailurePath) {
  drive.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
  tools.WriteFile("IN.TXT", "k");
  EXPECT_EQ(RunWith(least + 0x60), "0");
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");

  drive.WriteFile("WWIV/WWIV.BAT", kEarlier);
  drive.WriteFile("DOORHOP.CFG", CrLfLines({std::string(6000, 'A'), "C:\\WWIV", "N", "N"}));
  EXPECT_EQ(RunWith(least + 0x60), "1");
  EXPECT_EQ(tools.ReadFile("OUT.TXT"), BannerBytes() + kConfigTrapLines);
  EXPECT_EQ(drive.ReadFile("WWIV/WWIV.BAT"), kEarlier);
}

// WWIV.BAT written by the Linux program, run by DOS.
class LinuxBatchFileOnDos : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = DosTestsMissing(false); !missing.empty()) GTEST_SKIP() << missing;
    tree.MakeDirectory("WWIV");
    ASSERT_TRUE(CopyDosTool("BBS.COM", tree.At("WWIV/BBS.COM")));
  }

  // Runs the program on the tree, then DOSBox on WWIV.BAT; returns the
  // tail BBS.COM got, or "<not run>".
  std::string LaunchThroughDos(std::string_view door,
                               std::initializer_list<std::string_view> pairs) {
    tree.WriteFile("DOORHOP.CFG",
                   CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}) + CrLfLines(pairs));
    tree.WriteFile("DOOR.SYS", door);
    ProgramOptions options;
    options.workingDirectory = tree.path();
    programStatus = RunProgram(options).status;

    DosBox dos;
    dos.Mount('C', tree.path());
    std::string log;
    EXPECT_TRUE(dos.Run({"C:", "CD \\WWIV", "CALL WWIV.BAT"}, &log)) << log;
    std::string tail = tree.ReadFile("WWIV/TAIL.TXT");
    return tail == "<none>" ? "<not run>" : tail;
  }

  ScratchDir tree;
  int programStatus = -1;
};

TEST_F(LinuxBatchFileOnDos, LocalLogOn) {
  EXPECT_EQ(LaunchThroughDos("COM0:\r\n", {"SYSOP,1"}), " /O  /M /V1");
  EXPECT_EQ(programStatus, 0);
}

TEST_F(LinuxBatchFileOnDos, RemoteCallerFoundAndNotFound) {
  EXPECT_EQ(LaunchThroughDos(DoorSys("COM1:", "2400", "19200", "ANN"), {"ANN,5"}),
            " /B2400 /S19200 /O /H /V5");
  EXPECT_EQ(LaunchThroughDos(DoorSys("COM1:", "14400", "38400", "BOB"), {"ANN,5"}),
            " /B14400 /S38400 /O /H");
}

TEST_F(LinuxBatchFileOnDos, RefusedCommandRunsNothing) {
  // A quoted connect rate that would add a command line of its own.
  std::string door = CrLfLines(
      {"COM1:", "\"2400\r\nECHO X>HACKED.TXT\"", "8", "1", "2400", "Y", "N", "Y", "Y", "ANN"});
  EXPECT_EQ(LaunchThroughDos(door, {"ANN,5"}), "<not run>");
  EXPECT_EQ(programStatus, 1);
  EXPECT_FALSE(tree.Exists("WWIV/HACKED.TXT"));
  EXPECT_FALSE(tree.Exists("WWIV/WWIV.BAT"));
}

}  // namespace
}  // namespace doorhop::test
