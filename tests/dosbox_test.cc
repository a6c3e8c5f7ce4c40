// WWIV.BAT as the BBS's door script really uses it: DOSBox runs the batch
// file that the program wrote, with a stand-in BBS.COM (tests/dos/bbs.asm)
// that records the command tail it was given. Skips where DOSBox or NASM
// is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::test {
namespace {

int System(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DosBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (System("command -v dosbox >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "dosbox is not installed: the batch-file tests need it";
    }
    if (System("command -v nasm >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "nasm is not installed: the batch-file tests need it to build BBS.COM";
    }
    tree.MakeDirectory("WWIV");
    ASSERT_EQ(System("nasm -f bin -o " + tree.At("WWIV/BBS.COM") + " " DOORHOP_SOURCE_DIR
                     "/tests/dos/bbs.asm"),
              0);
  }

  // Runs the program on the tree, then DOSBox on WWIV.BAT; returns the
  // tail BBS.COM got, or "<not run>".
  std::string LaunchThroughDos(std::string_view door, std::initializer_list<std::string_view> pairs) {
    std::string config = CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"});
    for (std::string_view pair : pairs) config.append(pair).append("\r\n");
    tree.WriteFile("DOORHOP.CFG", config);
    tree.WriteFile("DOOR.SYS", door);
    ProgramOptions options;
    options.workingDirectory = tree.path();
    programStatus = RunProgram(options).status;

    ScratchDir home;
    home.WriteFile("dosbox.conf",
                   "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\nmount c " +
                       tree.path() + "\nc:\ncd \\WWIV\ncall WWIV.BAT\nexit\n");
    int status = System("cd " + home.path() + " && HOME=" + home.path() +
                        " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " +
                        home.At("dosbox.conf") + " >dosbox.log 2>&1");
    EXPECT_EQ(status, 0) << home.ReadFile("dosbox.log");
    std::string tail = tree.ReadFile("WWIV/TAIL.TXT");
    return tail == "<none>" ? "<not run>" : tail;
  }

  ScratchDir tree;
  int programStatus = -1;
};

TEST_F(DosBoxTest, LocalLogOn) {
  EXPECT_EQ(LaunchThroughDos("COM0:\r\n", {"SYSOP,1"}), " /O  /M /V1");
  EXPECT_EQ(programStatus, 0);
}

TEST_F(DosBoxTest, RemoteCallerFoundAndNotFound) {
  EXPECT_EQ(LaunchThroughDos(DoorSys("COM1:", "2400", "19200", "ANN"), {"ANN,5"}),
            " /B2400 /S19200 /O /H /V5");
  EXPECT_EQ(LaunchThroughDos(DoorSys("COM1:", "14400", "38400", "BOB"), {"ANN,5"}),
            " /B14400 /S38400 /O /H");
}

TEST_F(DosBoxTest, RefusedCommandRunsNothing) {
  // A quoted connect rate that would add a command line of its own.
  std::string door = CrLfLines({"COM1:", "\"2400\r\nECHO X>HACKED.TXT\"", "8", "1", "2400", "Y",
                                "N", "Y", "Y", "ANN"});
  EXPECT_EQ(LaunchThroughDos(door, {"ANN,5"}), "<not run>");
  EXPECT_EQ(programStatus, 1);
  EXPECT_FALSE(tree.Exists("WWIV/HACKED.TXT"));
  EXPECT_FALSE(tree.Exists("WWIV/WWIV.BAT"));
}

}  // namespace
}  // namespace doorhop::test
