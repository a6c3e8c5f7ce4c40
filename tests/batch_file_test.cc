// WWIV.BAT as the built program leaves it when the machine is unkind: nodes
// that share a WWIV directory running at the same moment, a termination
// that comes while the file is written, standard handles left closed by
// whatever started the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <vector>

#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::test {
namespace {

// Nodes 1 to n on one drive, each with its own configuration and door file
// in C:\NODEn and all with the one WWIV directory C:\WWIV. Node k's caller
// has a connect rate of its own length, so that commands of all lengths
// meet in the file, one of them longer than a block.
struct SharedWwiv {
  explicit SharedWwiv(int nodes) {
    drive.MakeDirectory("WWIV");
    for (int node = 1; node <= nodes; ++node) {
      std::string dir = "NODE" + std::to_string(node);
      std::string rate = node == nodes ? std::string(600, '7')
                                       : std::string(static_cast<std::size_t>(node) * 3,
                                                     static_cast<char>('0' + node));
      drive.WriteFile(dir + "/DOORHOP.CFG", CrLfLines({"C:\\" + dir + "\\DOOR.SYS", "C:\\WWIV", "N",
                                                       "N", "ANN CALLER,1"}));
      drive.WriteFile(dir + "/DOOR.SYS", DoorSys("COM1:", rate, "38400", "ANN CALLER"));
      commands.insert(Batch("BBS.COM /B" + rate + " /S38400 /O /H /V1"));
      directories.push_back(drive.At(dir));
    }
  }
  ProgramOptions Node(std::size_t index) const {
    ProgramOptions options;
    options.workingDirectory = directories[index];
    options.environment = {{"DOORHOP_DRIVE_C", drive.path()}};
    return options;
  }

  ScratchDir drive;
  std::vector<std::string> directories;
  std::set<std::string> commands;  // the whole batch files the nodes write
};

TEST(BatchFile, NodesWritingAtTheSameMomentLeaveOneWholeCommand) {
  SharedWwiv wwiv(6);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every other round starts without the file: the nodes create it.
    if (round % 2 == 0) unlink(wwiv.drive.At("WWIV/WWIV.BAT").c_str());
    std::vector<int> runs;
    for (std::size_t node = 0; node < wwiv.directories.size(); ++node) {
      runs.push_back(StartProgram(wwiv.Node(node)));
    }
    for (int run : runs) EXPECT_EQ(FinishProgram(run), 0);
    std::string batch = wwiv.drive.ReadFile("WWIV/WWIV.BAT");
    ASSERT_EQ(wwiv.commands.count(batch), 1u) << batch.substr(0, 120);
  }
}

bool HaveStrace() {
  return access("/usr/bin/strace", X_OK) == 0 &&
         system("/usr/bin/strace -o /dev/null /bin/true") == 0;
}

TEST(BatchFile, ATerminationBetweenItsBlocksWaitsUntilTheFileIsWhole) {
  if (!HaveStrace())
    GTEST_SKIP() << "strace is not installed (Debian: strace) or may not trace here";
  SharedWwiv wwiv(2);  // node 2's command is longer than a block
  ScratchDir work;
  ProgramOptions options = wwiv.Node(1);
  std::string wholeBatch = *wwiv.commands.rbegin();
  ASSERT_GT(wholeBatch.size(), 512u);

  // A clean run, traced, shows which of the program's writes is the batch
  // file's first block.
  options.runner = {"/usr/bin/strace", "-y", "-e", "trace=write,ftruncate", "-o", work.At("trace")};
  ASSERT_EQ(RunProgram(options).status, 0);
  std::istringstream trace(work.ReadFile("trace"));
  int writes = 0;
  int firstBlock = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.rfind("write(", 0) != 0) continue;
    ++writes;
    if (firstBlock == 0 && line.find("WWIV.BAT>") != std::string::npos) firstBlock = writes;
  }
  ASSERT_GT(firstBlock, 0);

  // The termination comes with the first block and the cut before it.
  for (const char* point : {"ftruncate", "write"}) {
    SCOPED_TRACE(point);
    std::string when = std::string(point) == "write" ? ":when=" + std::to_string(firstBlock) : "";
    options.runner = {"/usr/bin/strace",
                      "-o",
                      "/dev/null",
                      "-e",
                      std::string("trace=") + point,
                      "-e",
                      std::string("inject=") + point + ":signal=SIGTERM" + when};
    wwiv.drive.WriteFile("WWIV/WWIV.BAT", Batch("BBS.COM /B300 /S300 /O /H"));
    ProgramResult result = RunProgram(options);
    EXPECT_EQ(result.status, 1);  // ended by the termination
    EXPECT_EQ(wwiv.drive.ReadFile("WWIV/WWIV.BAT"), wholeBatch);
  }
}

// Started with standard handles closed, as a careless parent may leave
// them, the program must never take one of its files for one: a batch file
// opened as standard output would receive what is printed.
TEST(BatchFile, ClosedStandardHandlesNeverBecomeTheProgramsFiles) {
  if (!HaveStrace())
    GTEST_SKIP() << "strace is not installed (Debian: strace) or may not trace here";
  const std::vector<int> closings[] = {{1}, {0}, {0, 1, 2}};
  for (const std::vector<int>& closed : closings) {
    SCOPED_TRACE("closed: " + ::testing::PrintToString(closed));
    ScratchDir tree;
    ScratchDir work;
    tree.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\WWIV", "N", "N"}));
    tree.WriteFile("DOOR.SYS", "COM0:\r\n");
    tree.MakeDirectory("WWIV");
    ProgramOptions options;
    options.workingDirectory = tree.path();
    options.closedDescriptors = closed;
    options.runner = {"/usr/bin/strace", "-y", "-e", "trace=open,openat", "-o", work.At("trace")};
    EXPECT_EQ(RunProgram(options).status, 0);
    EXPECT_EQ(tree.ReadFile("WWIV/WWIV.BAT"), Batch("BBS.COM /O  /M /V1"));
    // Each opening shows the descriptor it got and its file: "= 1</path>".
    // (The loader of a dynamically linked build may borrow one briefly.)
    std::istringstream trace(work.ReadFile("trace"));
    for (std::string line; std::getline(trace, line);) {
      for (char fd : {'0', '1', '2'}) {
        EXPECT_EQ(line.find(std::string(") = ") + fd + "<" + tree.path()), std::string::npos)
            << line;
      }
    }
  }
}

}  // namespace
}  // namespace doorhop::test
