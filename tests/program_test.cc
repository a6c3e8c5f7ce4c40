// The built program run as a BBS runs a door: a real directory tree,
// standard output to a file, no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::test {
namespace {

// A scratch directory that stands for the machine's disk, with helpers to fill it, run the program
// in it and take its output apart. Each test makes its own, so nothing is left over from one run
// to the next.
struct Tree {
  ScratchDir dir;
  // Starts in the root of the tree and passes arguments that the expected results take no account
  // of. The one byte of default input answers the wait for a key after a failure; an empty input
  // becomes /dev/null, where that wait meets the end of input instead.
  ProgramResult Run(std::map<std::string, std::string> environment = {}, std::string input = "k",
                    long fileSizeLimit = -1) {
    ProgramOptions options;
    options.workingDirectory = dir.path();
    options.arguments = {"/ignored", "arguments"};
    options.environment = std::move(environment);
    options.standardInput = std::move(input);
    options.fileSizeLimit = fileSizeLimit;
    return Checked(RunProgram(options));
  }
  // A run in a directory of the tree, which is drive C:.
  ProgramResult RunIn(std::string_view directory) {
    ProgramOptions options;
    options.workingDirectory = dir.At(directory);
    options.environment = {{"DOORHOP_DRIVE_C", dir.path()}};
    options.standardInput = "k";
    return Checked(RunProgram(options));
  }
  // Holds for successful and failed runs alike: the banner always comes first and standard error
  // stays empty. The checks are EXPECTs, so the result is still returned and the caller's own
  // checks run too.
  static ProgramResult Checked(ProgramResult result) {
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output.substr(0, BannerBytes().size()), BannerBytes());
    return result;
  }
  // What was printed after the banner.
  static std::string After(const ProgramResult& result) {
    // The start is clamped because substr throws when it lies past the end; output shorter than
    // the banner gives an empty string here, after Checked has reported it.
    return result.output.substr(std::min(result.output.size(), BannerBytes().size()));
  }
  void Config(std::string_view doorPath, std::string_view wwiv, std::string_view flags,
              std::initializer_list<std::string_view> pairs = {}) {
    dir.WriteFile("DOORHOP.CFG", ConfigBytes(doorPath, wwiv, flags, pairs));
  }
  // Builds the configuration in the order the program reads it: door file, WWIV directory, two
  // flag lines, then one "name,number" line per caller. The same flag fills both flag lines, so
  // "Y" or "N" sets the two together.
  static std::string ConfigBytes(std::string_view doorPath, std::string_view wwiv,
                                 std::string_view flags,
                                 std::initializer_list<std::string_view> pairs = {}) {
    std::string bytes = CrLfLines({doorPath, wwiv, flags, flags});
    for (std::string_view pair : pairs) bytes.append(pair).append("\r\n");
    return bytes;
  }
};

TEST(Program, WithoutAConfigurationShowsTheBannerAndTheConfigTrap) {
  Tree tree;
  ProgramResult result = tree.Run({}, "");
  EXPECT_EQ(result.output, BannerBytes() + kConfigTrapLines);
  EXPECT_EQ(result.status, 1);  // ended at the wait: standard input was used up
}

// Forks by itself because RunProgram would wait for the child to end, while this test has to send
// a signal in the middle of the run.
TEST(Program, TerminationWhileWaitingOnAPipeEndsWithStatusOne) {
  Tree tree;
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);  // standard input that never brings a byte
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    if (chdir(tree.dir.path().c_str()) != 0) _exit(126);
    execl(DOORHOP_BINARY, DOORHOP_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent gives up its copy of the write end of the output pipe (closed on the next line), so
  // that a child that dies early makes read return 0 and fails the assertion instead of blocking
  // the test for good.
  close(input[0]);
  close(output[1]);
  // Read until the configuration's failure path has printed its lines: the
  // program then waits for a key.
  std::string printed;
  char chunk[512];
  // One read may bring only part of a line, so the search runs over everything gathered so far.
  while (printed.find("Please read the DOCS\r\n") == std::string::npos) {
    ssize_t n = read(output[0], chunk, sizeof chunk);
    ASSERT_GT(n, 0) << printed;
    printed.append(chunk, static_cast<std::size_t>(n));
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  // The write end of the input stays open until the child has been waited for. Closing it sooner
  // would end the wait for a key with status 1 as well, and the test could not tell that from the
  // signal's effect.
  close(input[1]);
  close(output[0]);
  // A process killed by SIGTERM's default action has not exited in this sense, so this requires
  // the program to handle the signal and leave with a status of its own.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Follows the values from both files to the command: 2400 and 19200 from DOOR.SYS become /B2400
// and /S19200, and the caller's 27 in the table becomes /V27. The "Y" flags bring out the heading,
// the table and the notice, with names padded to 14 columns.
TEST(Program, RemoteCallerInTheTable) {
  Tree tree;
  tree.Config("C:\\WILDCAT\\DOOR.SYS", "C:\\WWIV", "Y", {"SYSOP,1", "ANN CALLER,27"});
  tree.dir.WriteFile("WILDCAT/DOOR.SYS", DoorSys("COM1:", "2400", "19200", "ANN CALLER"));
  tree.dir.MakeDirectory("WWIV");
  ProgramResult result = tree.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Tree::After(result),
            std::string(kHeading) +
                "SYSOP         1\r\n"
                "ANN CALLER    27\r\n"
                "\r\nDOORHOP LOGGING ANN CALLER AT 2400 BAUD ONTO WWIV!\r\n\a\a\a");
  EXPECT_EQ(tree.dir.ReadFile("WWIV/WWIV.BAT"),
            "@echo off\r\nBBS.COM /B2400 /S19200 /O /H /V27\r\n");
}

TEST(Program, RemoteCallerNotInTheTableReplacesALowerCaseBatchFileInPlace) {
  Tree tree;
  tree.Config("c:\\door.sys", "c:\\wwiv", "N", {"SYSOP,1"});
  tree.dir.WriteFile("door.sys", DoorSys("COM1:", "9600", "38400", "SOMEONE"));
  // The old file is far longer than the new one, so any bytes left behind by a write without
  // truncation would show in the comparison.
  tree.dir.WriteFile("wwiv/wwiv.bat", std::string(3000, 'x'));
  ProgramResult result = tree.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Tree::After(result), "");
  EXPECT_EQ(tree.dir.ReadFile("wwiv/wwiv.bat"), "@echo off\r\nBBS.COM /B9600 /S38400 /O /H\r\n");
  // The existing file is found whatever its case and keeps its host name; a second file in upper
  // case beside it would mean the lookup had missed it.
  EXPECT_FALSE(tree.dir.Exists("wwiv/WWIV.BAT"));
}

// COM0: marks a local log-on, for which this single line is enough, while a COM1: file of two
// lines is a failure in the next test. The command doesn't depend on the table: /V1 is there
// although SYSOP is the only entry.
TEST(Program, LocalLogOnGetsTheFixedCommand) {
  Tree tree;
  tree.Config("DOOR.SYS", "WWIV", "Y", {"SYSOP,1"});
  tree.dir.WriteFile("DOOR.SYS", "COM0:\r\n");
  tree.dir.MakeDirectory("WWIV");
  ProgramResult result = tree.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Tree::After(result), std::string(kHeading) + "SYSOP         1\r\n");
  EXPECT_EQ(tree.dir.ReadFile("WWIV/WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
}

TEST(Program, FailuresEndInTheDoorTrapAndLeaveTheBatchFileAlone) {
  struct Case {
    const char* name;
    const char* doorPath;
    const char* wwiv;
    std::string door;
    bool readOnlyBatch;
  } cases[] = {
      {"a missing door file", "C:\\NONE.SYS", "C:\\WWIV", "", false},
      {"fewer than ten items", "C:\\DOOR.SYS", "C:\\WWIV", "COM1:\r\n2400\r\n", false},
      {"a read-only WWIV.BAT", "C:\\DOOR.SYS", "C:\\WWIV", DoorSys("COM0:", "0", "0", "S"), true},
      {"a bad door-file name", "C:\\DOOR;1.SYS", "C:\\WWIV", "", false},
      {"a drive that is not mapped", "Q:\\DOOR.SYS", "C:\\WWIV", "", false},
      {"a trailing backslash", "C:\\DOOR.SYS", "C:\\WWIV\\", DoorSys("COM0:", "0", "0", "S"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    tree.Config(c.doorPath, c.wwiv, "N");
    // An empty text in the table means that no door file is written, not that an empty one is.
    if (!c.door.empty()) tree.dir.WriteFile("DOOR.SYS", c.door);
    tree.dir.WriteFile("WWIV/WWIV.BAT", "old");
    if (c.readOnlyBatch) chmod(tree.dir.At("WWIV/WWIV.BAT").c_str(), 0444);
    ProgramResult result = tree.Run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Tree::After(result), kDoorTrapLines);
    EXPECT_EQ(tree.dir.ReadFile("WWIV/WWIV.BAT"), "old");
    // A name that DOS would refuse must not turn into a host file of that name either.
    EXPECT_FALSE(tree.dir.Exists("DOOR;1.SYS"));
  }
}

// The notice is printed before the batch file is opened, so both the notice and the trap appear in
// the output. The missing directory is not created on the way.
TEST(Program, MissingWwivDirectoryFailsAfterTheNotice) {
  Tree tree;
  tree.Config("C:\\DOOR.SYS", "C:\\NOWWIV", "Y");
  tree.dir.WriteFile("DOOR.SYS", DoorSys("COM2:", "1200", "1200", "ANN"));
  ProgramResult result = tree.Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Tree::After(result), std::string(kHeading) +
                                     "\r\nDOORHOP LOGGING ANN AT 1200 BAUD ONTO WWIV!\r\n\a\a\a" +
                                     kDoorTrapLines);
  EXPECT_FALSE(tree.dir.Exists("NOWWIV"));
}

// A write that crosses the size limit can still store the bytes up to it, so an empty file shows
// that no part of the command is left for a later run. The banner is not cut short, because
// RunProgram takes the output through a pipe, which the limit does not cover.
TEST(Program, AFullDiskLeavesAnEmptyBatchFileAndTheDoorTrap) {
  Tree tree;
  tree.Config("C:\\DOOR.SYS", "C:\\WWIV", "N");
  tree.dir.WriteFile("DOOR.SYS", DoorSys("COM0:", "0", "0", "S"));
  tree.dir.WriteFile("WWIV/WWIV.BAT", "");
  // The process may write 20 bytes to a file: the batch file's 31 do not fit.
  ProgramResult result = tree.Run({}, "k", 20);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Tree::After(result), kDoorTrapLines);
  EXPECT_EQ(tree.dir.ReadFile("WWIV/WWIV.BAT"), "");
}

TEST(Program, DrivesAndNamesMapOntoHostFiles) {
  Tree tree;
  ScratchDir d;
  // "d:door.sys" has a drive but no leading backslash, so it is looked up in that drive's current
  // directory. LAUNCHFILE has ten letters; the first eight make the name and the other two the
  // extension, which gives LAUNCHFI.LE.
  tree.Config("d:door.sys", "C:\\LAUNCHFILE", "N", {"ann,3"});
  d.WriteFile("bbs/door/Door.Sys", DoorSys("COM1:", "2400", "2400", "ann"));
  tree.dir.MakeDirectory("LAUNCHFI.LE");
  ProgramResult result =
      tree.Run({{"DOORHOP_DRIVE_C", tree.dir.path()}, {"DOORHOP_DRIVE_D", d.path()}});
  // The working directory is C:\, so D:'s current directory is its root.
  EXPECT_EQ(result.status, 1);
  // The first run failed because the only door file lay in a subdirectory of D:. With one in the
  // root the same configuration succeeds.
  d.WriteFile("door.sys", DoorSys("COM1:", "2400", "2400", "ann"));
  result = tree.Run({{"DOORHOP_DRIVE_C", tree.dir.path()}, {"DOORHOP_DRIVE_D", d.path()}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(tree.dir.ReadFile("LAUNCHFI.LE/WWIV.BAT"),
            "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V3\r\n");
}

TEST(Program, NamesEndingInADotNameTheFileAndTheDirectoryWithoutTheDot) {
  Tree tree;
  tree.Config("C:\\WILDCAT\\DOOR.", "C:\\WWIV.", "N", {"ANN,4"});
  tree.dir.WriteFile("WILDCAT/DOOR", DoorSys("COM1:", "2400", "2400", "ANN"));
  tree.dir.MakeDirectory("WWIV");
  ProgramResult result = tree.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(tree.dir.ReadFile("WWIV/WWIV.BAT"), "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V4\r\n");
}

// With C: mapped to the tree and the run started in bbs, "door\door.sys" leads to
// bbs/door/door.sys and "..\wwiv" climbs to the wwiv directory beside bbs. No batch file exists
// there beforehand, so the new one gets its name in upper case.
TEST(Program, RelativePathsStartAtTheCurrentDirectory) {
  Tree tree;
  tree.dir.WriteFile("bbs/doorhop.cfg", CrLfLines({"door\\door.sys", "..\\wwiv", "N", "N"}));
  tree.dir.WriteFile("bbs/door/door.sys", "COM0:\r\n");
  tree.dir.MakeDirectory("wwiv");
  ProgramOptions options;
  options.workingDirectory = tree.dir.At("bbs");
  options.environment = {{"DOORHOP_DRIVE_C", tree.dir.path()}};
  ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(tree.dir.ReadFile("wwiv/WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
}

// A node directory whose host name is no DOS name: the run finds its
// DOORHOP.CFG and the files it names relative to it.
TEST(Program, AWorkingDirectoryWithoutADosNameIsTheCurrentDirectory) {
  // Each name breaks the 8.3 form in its own way: ten letters without a dot, a plus sign, two
  // dots, and a final dot, which a DOS name would lose.
  for (const char* node : {"doorhopper", "a+b", "archive.tar.gz", "door."}) {
    SCOPED_TRACE(node);
    Tree tree;
    std::string at(node);
    tree.dir.WriteFile(at + "/DOORHOP.CFG", Tree::ConfigBytes("DOOR.SYS", "WWIV", "N", {"ANN,4"}));
    tree.dir.WriteFile(at + "/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
    tree.dir.MakeDirectory(at + "/WWIV");
    ProgramResult result = tree.RunIn(node);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(tree.dir.ReadFile(at + "/WWIV/WWIV.BAT"),
              "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V4\r\n");
  }
}

// Two nodes side by side: node1config, and NODE1CON.FIG, which is what the
// 8.3 rules would make of the first name. A run in node1config must use
// its own configuration and write its own caller's batch file, never the
// other node's.
TEST(Program, ANodeIsNeverTakenForTheOneItsNameLooksLikeIn83) {
  Tree tree;
  tree.dir.WriteFile("node1config/DOORHOP.CFG",
                     Tree::ConfigBytes("C:\\NODE1\\DOOR.SYS", "C:\\NODE1", "N", {"ANN,4"}));
  tree.dir.WriteFile("NODE1CON.FIG/DOORHOP.CFG",
                     Tree::ConfigBytes("C:\\NODE2\\DOOR.SYS", "C:\\NODE2", "N", {"BOB,9"}));
  // Port, speed, caller and number all differ between the nodes, so a run that took the other
  // configuration would show in the command as well as in the place where the batch file lands.
  tree.dir.WriteFile("NODE1/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
  tree.dir.WriteFile("NODE2/DOOR.SYS", DoorSys("COM2:", "9600", "9600", "BOB"));
  ProgramResult result = tree.RunIn("node1config");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(tree.dir.ReadFile("NODE1/WWIV.BAT"),
            "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V4\r\n");
  EXPECT_FALSE(tree.dir.Exists("NODE2/WWIV.BAT"));
}

// The node directory doorhopper beside a directory whose 8.3 name,
// DOORHO~1, is the alias doorhopper would have alone: the run takes the
// next alias and its own configuration.
TEST(Program, AnAliasNeverNamesADirectoryThatHasThatName) {
  Tree tree;
  // Both directories use the same relative names, so only the directory the run resolves them
  // against decides which files it gets. The table is empty, hence no /V in the command, and 2400
  // against 9600 tells the two door files apart.
  tree.dir.WriteFile("doorhopper/DOORHOP.CFG", Tree::ConfigBytes("DOOR.SYS", "WWIV", "N"));
  tree.dir.WriteFile("doorhopper/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN"));
  tree.dir.MakeDirectory("doorhopper/WWIV");
  tree.dir.WriteFile("DOORHO~1/DOORHOP.CFG", Tree::ConfigBytes("DOOR.SYS", "WWIV", "N"));
  tree.dir.WriteFile("DOORHO~1/DOOR.SYS", DoorSys("COM2:", "9600", "9600", "BOB"));
  tree.dir.MakeDirectory("DOORHO~1/WWIV");
  ProgramResult result = tree.RunIn("doorhopper");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(tree.dir.ReadFile("doorhopper/WWIV/WWIV.BAT"),
            "@echo off\r\nBBS.COM /B2400 /S2400 /O /H\r\n");
  EXPECT_FALSE(tree.dir.Exists("DOORHO~1/WWIV/WWIV.BAT"));
}

}  // namespace
}  // namespace doorhop::test
