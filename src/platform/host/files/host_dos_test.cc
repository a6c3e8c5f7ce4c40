#include "platform/host/files/host_dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "scratch_dir.h"

namespace doorhop::platform::host::files {
namespace {

using test::ScratchDir;

std::unique_ptr<Dos> DriveC(const ScratchDir& scratch) {
  HostSettings settings;
  settings.drives['C'] = scratch.path();
  return NewHostDos(settings);
}

Status OpenAndClose(Dos& dos, std::string_view path, Access access) {
  Handle handle;
  Status status = dos.Open(path, access, &handle);
  if (status.ok()) dos.Close(handle);
  return status;
}

// The first bytes of a file, or the refusal of its opening.
std::string ReadStart(Dos& dos, std::string_view path) {
  Handle handle;
  Status status = dos.Open(path, Access::kRead, &handle);
  if (!status.ok()) return std::string(RefusalName(*status.refusal()));
  std::uint8_t bytes[64];
  std::size_t got = 0;
  dos.Read(handle, bytes, &got);
  dos.Close(handle);
  return std::string(reinterpret_cast<char*>(bytes), got);
}

// The settings that the environment gives with `variables` set and the
// working directory at `working`, and the host's services made from them
// there.
struct FromEnvironment {
  HostSettings settings;
  std::unique_ptr<Dos> dos;
};

FromEnvironment DosFromEnvironment(const std::map<std::string, std::string>& variables,
                                   const std::string& working) {
  for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
  char former[4096];
  EXPECT_NE(getcwd(former, sizeof former), nullptr);
  EXPECT_EQ(chdir(working.c_str()), 0);
  FromEnvironment made;
  made.settings = HostSettingsFromEnvironment();
  made.dos = NewHostDos(made.settings);
  EXPECT_EQ(chdir(former), 0);
  for (const auto& [name, value] : variables) unsetenv(name.c_str());
  return made;
}

// The current directory of `drive`, or the refusal.
std::string CurrentDirectoryOf(Dos& dos, char drive) {
  std::string directory;
  Status status = dos.CurrentDirectory(drive, &directory);
  return status.ok() ? directory : std::string(RefusalName(*status.refusal()));
}

TEST(HostDos, NothingOutsideTheDriveCanBeReached) {
  ScratchDir outside;
  outside.WriteFile("secret.txt", "secret");
  ScratchDir drive;
  drive.MakeDirectory("bbs");
  ASSERT_EQ(symlink(outside.path().c_str(), drive.At("bbs/out").c_str()), 0);
  ASSERT_EQ(symlink(outside.At("secret.txt").c_str(), drive.At("bbs/secret.txt").c_str()), 0);
  drive.WriteFile("bbs/real.txt", "inside");
  ASSERT_EQ(symlink(drive.At("bbs/real.txt").c_str(), drive.At("bbs/alias.txt").c_str()), 0);
  // Links that climb out, go round in circles or lead nowhere.
  std::string up = "../../" + outside.path().substr(outside.path().rfind('/') + 1);
  ASSERT_EQ(symlink(up.c_str(), drive.At("bbs/up").c_str()), 0);
  ASSERT_EQ(symlink("loop2", drive.At("bbs/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", drive.At("bbs/loop2").c_str()), 0);
  ASSERT_EQ(symlink("nothing.txt", drive.At("bbs/dangling.txt").c_str()), 0);
  // Links that stay inside: relative, through "..", and absolute.
  drive.WriteFile("data/real.txt", "inside");
  ASSERT_EQ(symlink("../data", drive.At("bbs/data").c_str()), 0);
  ASSERT_EQ(symlink(drive.At("data/real.txt").c_str(), drive.At("bbs/absolute.txt").c_str()), 0);
  auto dos = DriveC(drive);
  for (const char* path : {"C:\\BBS\\OUT\\SECRET.TXT", "C:\\BBS\\SECRET.TXT", "C:\\..\\SECRET.TXT",
                           "C:\\BBS\\UP\\SECRET.TXT", "C:\\BBS\\LOOP1", "C:\\BBS\\DANGLING.TXT"}) {
    EXPECT_FALSE(OpenAndClose(*dos, path, Access::kRead).ok()) << path;
  }
  Handle handle;
  EXPECT_FALSE(dos->Create("C:\\BBS\\OUT\\NEW.TXT", &handle).ok());
  EXPECT_FALSE(dos->Create("C:\\BBS\\DANGLING.TXT", &handle).ok());
  EXPECT_FALSE(outside.Exists("NEW.TXT"));
  EXPECT_FALSE(drive.Exists("bbs/nothing.txt"));
  for (const char* path :
       {"C:\\BBS\\ALIAS.TXT", "C:\\BBS\\DATA\\REAL.TXT", "C:\\BBS\\ABSOLUTE.TXT"}) {
    EXPECT_TRUE(OpenAndClose(*dos, path, Access::kRead).ok()) << path;
  }
  // A current directory whose host name holds a backslash and dots ("..\x")
  // brings no ".." into a path.
  HostSettings settings;
  settings.drives['C'] = drive.path();
  settings.currentDirectories['C'] = "..\\" + outside.path().substr(outside.path().rfind('/') + 1);
  auto dotted = NewHostDos(settings);
  EXPECT_FALSE(OpenAndClose(*dotted, "SECRET.TXT", Access::kRead).ok());
  EXPECT_FALSE(dotted->Create("NEW.TXT", &handle).ok());
  EXPECT_FALSE(outside.Exists("NEW.TXT"));
}

// Another program on the machine swaps a directory of the drive with a
// link out of it, again and again, while files are opened through it: the
// program must reach only what lies inside the drive at the moment of each
// step, never the files behind the link.
TEST(HostDos, NothingOutsideTheDriveCanBeReachedWhileDirectoriesAreSwapped) {
  ScratchDir outside;
  outside.WriteFile("SECRET.TXT", "outside");
  outside.WriteFile("WWIV.BAT", "outside");
  ScratchDir drive;
  drive.WriteFile("wwiv/SECRET.TXT", "inside");
  drive.WriteFile("wwiv/WWIV.BAT", "inside");
  ASSERT_EQ(symlink(outside.path().c_str(), drive.At("swap").c_str()), 0);
  auto dos = DriveC(drive);

  std::atomic<bool> done = false;
  std::atomic<int> swaps = 0;
  std::thread swapper([&] {
    while (!done) {
      if (renameat2(AT_FDCWD, drive.At("wwiv").c_str(), AT_FDCWD, drive.At("swap").c_str(),
                    RENAME_EXCHANGE) == 0) {
        ++swaps;
      }
    }
  });
  int readsOutside = 0;
  int readsInside = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int round = 0; round < 4000 && std::chrono::steady_clock::now() < deadline; ++round) {
    Handle handle;
    std::string got = ReadStart(*dos, "C:\\WWIV\\SECRET.TXT");
    readsOutside += got == "outside";
    readsInside += got == "inside";
    if (dos->Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &handle).ok()) {
      std::size_t taken = 0;
      dos->Write(handle, std::span<const std::uint8_t>(), &taken);  // cuts the file
      dos->Close(handle);
    }
    if (dos->Create("C:\\WWIV\\NEW.TXT", &handle).ok()) dos->Close(handle);
  }
  done = true;
  swapper.join();
  ASSERT_GT(swaps, 100);
  EXPECT_EQ(readsOutside, 0);
  EXPECT_GT(readsInside, 0);  // the drive's own files stay reachable
  EXPECT_EQ(outside.ReadFile("WWIV.BAT"), "outside");
  EXPECT_FALSE(outside.Exists("NEW.TXT"));
}

// Drive D: lies inside drive C:, whose files others may write: one who
// swaps D:'s directory for a link out of C: must not take D: with it.
TEST(HostDos, ADriveInsideAnotherIsReachedOnlyInsideIt) {
  ScratchDir outside;
  outside.WriteFile("WWIV.BAT", "outside");
  ScratchDir c;
  c.WriteFile("wwivd/WWIV.BAT", "inside");
  HostSettings settings;
  settings.drives['C'] = c.path();
  settings.drives['D'] = c.At("wwivd");
  auto read = [](Dos& dos) { return ReadStart(dos, "D:\\WWIV.BAT"); };
  EXPECT_EQ(read(*NewHostDos(settings)), "inside");

  ASSERT_EQ(rename(c.At("wwivd").c_str(), c.At("wwivd.old").c_str()), 0);
  ASSERT_EQ(symlink(outside.path().c_str(), c.At("wwivd").c_str()), 0);
  auto swung = NewHostDos(settings);
  EXPECT_EQ(read(*swung), "drive not ready");
  Handle handle;
  EXPECT_FALSE(swung->Create("D:\\WWIV.BAT", &handle).ok());
  EXPECT_EQ(outside.ReadFile("WWIV.BAT"), "outside");
  // However the paths are written: the inner one relative (and shorter),
  // or the outer one the longer string.
  std::string name = c.path().substr(c.path().rfind('/') + 1);
  HostSettings spelled;
  spelled.drives['C'] = c.path() + "/../" + name;
  spelled.drives['D'] = c.At("wwivd");
  EXPECT_EQ(read(*NewHostDos(spelled)), "drive not ready");
  char former[4096];
  ASSERT_NE(getcwd(former, sizeof former), nullptr);
  ASSERT_EQ(chdir(c.path().c_str()), 0);
  HostSettings relative;
  relative.drives['C'] = c.path();
  relative.drives['D'] = "wwivd";
  auto fromHere = NewHostDos(relative);
  ASSERT_EQ(chdir(former), 0);
  EXPECT_EQ(read(*fromHere), "drive not ready");
  // The sysop's own link on the way to a drive outside every other is
  // followed as the host follows it.
  HostSettings linked;
  linked.drives['D'] = c.At("wwivd");
  EXPECT_EQ(read(*NewHostDos(linked)), "outside");
}

// A run lists each directory once and keeps the handles it opened, while
// another program may change the directories between two openings: what
// the run has learnt must never hide a change that makes a name find
// another entry, nor lead out of the drive; only a look-alike added beside
// an entry found before, or a name that would take an alias over, is not
// taken.
TEST(HostDos, ADirectoryChangedBetweenTwoOpeningsOfOneRunIsSeenAfresh) {
  struct Case {
    const char* name;
    const char* path;
    const char* before;
    void (*change)(const ScratchDir& drive, const ScratchDir& outside);
    const char* after;
  } cases[] = {
      {"a file added", "C:\\WILDCAT\\NEW.TXT", "file not found",
       [](const ScratchDir& drive, const ScratchDir&) {
         drive.WriteFile("wildcat/new.txt", "new");
       },
       "new"},
      {"a file removed", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir&) {
         unlink(drive.At("wildcat/DOOR.SYS").c_str());
       },
       "file not found"},
      {"a file replaced by one whose name differs in case", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir&) {
         unlink(drive.At("wildcat/DOOR.SYS").c_str());
         drive.WriteFile("wildcat/door.sys", "replaced");
       },
       "replaced"},
      {"the directory replaced by another", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir&) {
         rename(drive.At("wildcat").c_str(), drive.At("wildcat.old").c_str());
         drive.WriteFile("wildcat/DOOR.SYS", "another");
       },
       "another"},
      {"the directory moved out of the drive", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir& outside) {
         rename(drive.At("wildcat").c_str(), outside.At("wildcat").c_str());
       },
       "path not found"},
      {"the directory replaced by a link out of the drive", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir& outside) {
         rename(drive.At("wildcat").c_str(), outside.At("wildcat").c_str());
         symlink(outside.At("wildcat").c_str(), drive.At("wildcat").c_str());
       },
       "access denied"},
      {"a look-alike added beside the file found", "C:\\WILDCAT\\DOOR.SYS", "the sysop's",
       [](const ScratchDir& drive, const ScratchDir&) {
         drive.WriteFile("wildcat/door.sys", "a look-alike");
       },
       "the sysop's"},
      {"a name added that would take the alias over", "C:\\DOORS\\DOORHO~1\\DOOR.SYS", "doorhopper",
       [](const ScratchDir& drive, const ScratchDir&) {
         drive.WriteFile("doors/doorhoooo/DOOR.SYS", "a newcomer");
       },
       "doorhopper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir outside;
    ScratchDir drive;
    drive.WriteFile("wildcat/DOOR.SYS", "the sysop's");
    drive.WriteFile("doors/doorhopper/DOOR.SYS", "doorhopper");
    auto dos = DriveC(drive);
    EXPECT_EQ(ReadStart(*dos, "C:\\WILDCAT\\DOOR.SYS"), "the sysop's");
    EXPECT_EQ(ReadStart(*dos, c.path), c.before);
    c.change(drive, outside);
    EXPECT_EQ(ReadStart(*dos, c.path), c.after);
  }
}

// A Create after the directory was listed finds a file that another
// program has put there since, whatever its case, and replaces it in place
// rather than making a second one beside it.
TEST(HostDos, CreateFindsAFileAddedSinceTheDirectoryWasListed) {
  ScratchDir drive;
  drive.WriteFile("wwiv/README.TXT", "");
  auto dos = DriveC(drive);
  EXPECT_EQ(ReadStart(*dos, "C:\\WWIV\\README.TXT"), "");
  drive.WriteFile("wwiv/wwiv.bat", "another program's");
  Handle handle;
  ASSERT_TRUE(dos->Create("C:\\WWIV\\WWIV.BAT", &handle).ok());
  ASSERT_TRUE(dos->Close(handle).ok());
  EXPECT_EQ(drive.ReadFile("wwiv/wwiv.bat"), "");
  EXPECT_FALSE(drive.Exists("wwiv/WWIV.BAT"));
}

TEST(HostDos, CreatedFilesGetTheDosNameAndExistingOnesAreReplacedInPlace) {
  ScratchDir drive;
  drive.WriteFile("wwiv/wwiv.bat", "old");
  drive.MakeDirectory("doors");
  auto dos = DriveC(drive);
  Handle handle;
  ASSERT_TRUE(dos->Create("C:\\WWIV\\WWIV.BAT", &handle).ok());
  ASSERT_TRUE(dos->Close(handle).ok());
  EXPECT_FALSE(drive.Exists("wwiv/WWIV.BAT"));
  EXPECT_EQ(drive.ReadFile("wwiv/wwiv.bat"), "");
  ASSERT_TRUE(dos->Create("C:\\DOORS\\WWIV.BAT", &handle).ok());
  ASSERT_TRUE(dos->Close(handle).ok());
  EXPECT_TRUE(drive.Exists("doors/WWIV.BAT"));
}

// Whoever may add an entry beside another's (a directory with the sticky
// bit) must not be able to shadow it with a name that differs only in case.
TEST(HostDos, HostNamesThatDifferOnlyInCaseAreNeitherOfThem) {
  ScratchDir drive;
  drive.WriteFile("wildcat/door.sys", "the sysop's");
  drive.WriteFile("WILDCAT/DOOR.SYS", "a look-alike");
  drive.WriteFile("doors/Door.sys", "one");
  auto dos = DriveC(drive);
  for (const char* path : {"C:\\WILDCAT\\DOOR.SYS", "C:\\wildcat\\door.sys"}) {
    EXPECT_EQ(OpenAndClose(*dos, path, Access::kRead).refusal(), Refusal::kAccessDenied) << path;
  }
  Handle handle;
  EXPECT_EQ(dos->Create("C:\\WILDCAT\\NEW.TXT", &handle).refusal(), Refusal::kAccessDenied);
  EXPECT_TRUE(OpenAndClose(*dos, "C:\\DOORS\\DOOR.SYS", Access::kRead).ok());  // one match
}

// A host name longer than a DOS name is reached by its alias alone, never
// by a DOS name made of its first letters.
TEST(HostDos, ALongHostNameIsNotItsFirstEightLetters) {
  ScratchDir drive;
  drive.WriteFile("launchfile", "long");
  auto dos = DriveC(drive);
  EXPECT_EQ(OpenAndClose(*dos, "C:\\LAUNCHFI.LE", Access::kRead).refusal(), Refusal::kFileNotFound);
}

// A file with a second name, which may lie outside the drive, is read but
// never written.
TEST(HostDos, AFileWithMoreThanOneNameIsNotWritten) {
  ScratchDir outside;
  outside.WriteFile("secret.txt", "outside");
  ScratchDir drive;
  drive.MakeDirectory("wwiv");
  if (link(outside.At("secret.txt").c_str(), drive.At("wwiv/wwiv.bat").c_str()) != 0) {
    GTEST_SKIP() << "the scratch directories are on file systems that cannot share a file";
  }
  auto dos = DriveC(drive);
  EXPECT_EQ(OpenAndClose(*dos, "C:\\WWIV\\WWIV.BAT", Access::kWrite).refusal(),
            Refusal::kAccessDenied);
  Handle handle;
  EXPECT_EQ(dos->Create("C:\\WWIV\\WWIV.BAT", &handle).refusal(), Refusal::kAccessDenied);
  EXPECT_TRUE(OpenAndClose(*dos, "C:\\WWIV\\WWIV.BAT", Access::kRead).ok());
  EXPECT_EQ(outside.ReadFile("secret.txt"), "outside");
}

TEST(HostDos, ReadOnlyMeansNoWriteBitsEvenForRoot) {
  ScratchDir drive;
  drive.WriteFile("wwiv.bat", "kept");
  chmod(drive.At("wwiv.bat").c_str(), 0444);
  auto dos = DriveC(drive);
  EXPECT_EQ(OpenAndClose(*dos, "C:\\WWIV.BAT", Access::kWrite).refusal(), Refusal::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("wwiv.bat"), "kept");
}

TEST(HostDos, AFullDiskTakesPartOfAWriteAndSaysHowMuch) {
  // The file-size limit of a child process stands in for a full disk.
  ScratchDir drive;
  drive.WriteFile("wwiv.bat", "");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto dos = DriveC(drive);
    Handle handle;
    if (!dos->Open("C:\\WWIV.BAT", Access::kWrite, &handle).ok()) _exit(2);
    const std::uint8_t bytes[25] = {};
    std::size_t taken = 99;
    Status status = dos->Write(handle, bytes, &taken);
    _exit(status.ok() && taken == 10 ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(drive.ReadFile("wwiv.bat").size(), 10u);
}

TEST(HostDos, ARefusedWriteIsReportedAsOne) {
  HostSettings settings;
  settings.drives['C'] = "/dev";
  auto dos = NewHostDos(settings);
  Handle handle;
  // /dev/full is a device, not a regular file: the host refuses it as one.
  EXPECT_EQ(dos->Open("C:\\FULL", Access::kWrite, &handle).refusal(), Refusal::kAccessDenied);
}

TEST(HostDos, DrivesComeFromTheEnvironment) {
  ScratchDir c;
  ScratchDir d;
  c.MakeDirectory("bbs/door");
  FromEnvironment two = DosFromEnvironment(
      {{"DOORHOP_DRIVE_C", c.path()}, {"DOORHOP_DRIVE_d", d.path()}}, c.At("bbs/door"));
  EXPECT_EQ(two.settings.drives.size(), 2u);
  EXPECT_EQ(two.dos->CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectoryOf(*two.dos, 'C'), "bbs\\door");
  EXPECT_EQ(CurrentDirectoryOf(*two.dos, 'D'), "");

  FromEnvironment none = DosFromEnvironment({}, c.At("bbs/door"));
  ASSERT_EQ(none.settings.drives.size(), 1u);
  EXPECT_EQ(none.dos->CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectoryOf(*none.dos, 'C'), "");

  // The current directory is worked out against the root the drive is
  // opened at: "x/.." taken out as written, not after the link in front.
  ScratchDir base;
  base.MakeDirectory("a");
  base.MakeDirectory("b/c");
  base.MakeDirectory("b/x");
  ASSERT_EQ(symlink(base.At("b/c").c_str(), base.At("a/link").c_str()), 0);
  FromEnvironment dotted =
      DosFromEnvironment({{"DOORHOP_DRIVE_C", base.At("a/link/..")}}, base.At("b/x"));
  EXPECT_EQ(CurrentDirectoryOf(*dotted.dos, 'C'), "");  // b/x is not on the drive at a
}

// A working directory whose host name is no DOS name is named by its
// alias, and a DOS path finds it by that alias, not by the name it would
// have after the 8.3 rules shape it ("DOORHOPP.ER").
TEST(HostDos, AWorkingDirectoryWithoutADosNameGoesByItsAlias) {
  struct Case {
    const char* working;
    const char* dosDirectory;
  } cases[] = {
      {"bbs/doorhopper", "bbs\\DOORHO~1"},
      {"bbs/a+b", "bbs\\A_B~1"},
      {"bbs/door files/node.2", "bbs\\DOORFI~1\\node.2"},
      {"bbs/..\\x", "bbs\\_X~1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working);
    ScratchDir drive;
    drive.WriteFile(std::string(c.working) + "/DOORHOP.CFG", "the node's own");
    drive.WriteFile("bbs/DOORHOPP.ER/DOORHOP.CFG", "a look-alike");
    drive.WriteFile("bbs/A_B/DOORHOP.CFG", "a look-alike");
    auto dos = DosFromEnvironment({{"DOORHOP_DRIVE_C", drive.path()}}, drive.At(c.working)).dos;
    EXPECT_EQ(CurrentDirectoryOf(*dos, 'C'), c.dosDirectory);
    EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "the node's own");
    EXPECT_EQ(ReadStart(*dos, std::string("C:\\") + c.dosDirectory + "\\DOORHOP.CFG"),
              "the node's own");
  }
}

// Another node's directory whose name is what the working directory's
// name would be after the 8.3 rules (node1config, NODE1CON.FIG) is never
// taken for it; an alias never stands for a name the directory holds.
TEST(HostDos, AliasesNeverMeetTheNamesOfTheirDirectory) {
  ScratchDir drive;
  drive.WriteFile("bbs/node1config/DOORHOP.CFG", "node 1");
  drive.WriteFile("bbs/NODE1CON.FIG/DOORHOP.CFG", "node 2");
  drive.WriteFile("bbs/DOORHO~1/DOORHOP.CFG", "an 8.3 name");
  drive.WriteFile("bbs/doorhopper/DOORHOP.CFG", "doorhopper");
  drive.WriteFile("bbs/doorhopping/DOORHOP.CFG", "doorhopping");
  auto node1 =
      DosFromEnvironment({{"DOORHOP_DRIVE_C", drive.path()}}, drive.At("bbs/node1config")).dos;
  EXPECT_EQ(CurrentDirectoryOf(*node1, 'C'), "bbs\\NODE1C~1");
  EXPECT_EQ(ReadStart(*node1, "DOORHOP.CFG"), "node 1");
  auto dos =
      DosFromEnvironment({{"DOORHOP_DRIVE_C", drive.path()}}, drive.At("bbs/doorhopper")).dos;
  EXPECT_EQ(CurrentDirectoryOf(*dos, 'C'), "bbs\\DOORHO~2");
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "doorhopper");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\DOORHO~1\\DOORHOP.CFG"), "an 8.3 name");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\DOORHO~3\\DOORHOP.CFG"), "doorhopping");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\NODE1CON.FIG\\DOORHOP.CFG"), "node 2");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\NODE1C~1\\DOORHOP.CFG"), "node 1");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\NODE1C~2\\DOORHOP.CFG"), "path not found");
}

// Whoever may add a directory beside the working directory while the run
// goes on must not take its alias over: the aliases on the way there keep
// the meaning they had when the run started. A look-alike added meanwhile
// is not taken while the directory the alias names is there; once that
// one has gone and the directory is listed afresh, the DOS name that finds
// both finds neither.
TEST(HostDos, TheWorkingDirectoryKeepsItsAliasForTheRun) {
  ScratchDir drive;
  drive.WriteFile("bbs/node1config/DOORHOP.CFG", "node 1");
  FromEnvironment made =
      DosFromEnvironment({{"DOORHOP_DRIVE_C", drive.path()}}, drive.At("bbs/node1config"));
  Dos* dos = made.dos.get();
  drive.WriteFile("bbs/node1caaaa/DOORHOP.CFG", "a newcomer");  // it would come first
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "node 1");
  EXPECT_EQ(ReadStart(*dos, "C:\\BBS\\NODE1C~2\\DOORHOP.CFG"), "a newcomer");
  EXPECT_EQ(ReadStart(*NewHostDos(HostSettings{.drives = made.settings.drives}),
                      "C:\\BBS\\NODE1C~1\\DOORHOP.CFG"),
            "a newcomer");  // a run that starts now numbers afresh
  ASSERT_EQ(rename(drive.At("bbs/node1config").c_str(), drive.At("bbs/node1config.old").c_str()),
            0);
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "access denied");  // gone, and not freed
  ASSERT_EQ(rename(drive.At("bbs/node1config.old").c_str(), drive.At("bbs/node1config").c_str()),
            0);
  drive.WriteFile("bbs/NODE1C~1/DOORHOP.CFG", "a look-alike");
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "access denied");

  ScratchDir other;
  other.WriteFile("bbs/node1config/DOORHOP.CFG", "node 1");
  auto run =
      DosFromEnvironment({{"DOORHOP_DRIVE_C", other.path()}}, other.At("bbs/node1config")).dos;
  EXPECT_EQ(ReadStart(*run, "DOORHOP.CFG"), "node 1");
  other.WriteFile("bbs/NODE1C~1/DOORHOP.CFG", "a look-alike");
  EXPECT_EQ(ReadStart(*run, "DOORHOP.CFG"), "node 1");
}

// A working directory that could not be named (a directory on the way
// could not be listed) is no other directory: paths relative to it are
// refused, while full paths still reach their files.
TEST(HostDos, AWorkingDirectoryWithoutANameIsRefused) {
  ScratchDir drive;
  drive.WriteFile("DOORHOP.CFG", "the root's");
  HostSettings settings;
  settings.drives['C'] = drive.path();
  settings.unnamedCurrentDirectories = {'C'};
  auto dos = NewHostDos(settings);
  std::string directory = "kept";
  EXPECT_EQ(dos->CurrentDirectory('C', &directory).refusal(), Refusal::kPathNotFound);
  EXPECT_EQ(directory, "kept");
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "path not found");
  EXPECT_EQ(ReadStart(*dos, "C:\\DOORHOP.CFG"), "the root's");
}

// A working directory removed before the run: DOORHOP.CFG is not taken
// from the drive's root, which may hold another node's.
TEST(HostDos, ARemovedWorkingDirectoryIsRefused) {
  ScratchDir drive;
  drive.WriteFile("DOORHOP.CFG", "the root's");
  drive.MakeDirectory("node1");
  char former[4096];
  ASSERT_NE(getcwd(former, sizeof former), nullptr);
  ASSERT_EQ(chdir(drive.At("node1").c_str()), 0);
  ASSERT_EQ(rmdir(drive.At("node1").c_str()), 0);
  setenv("DOORHOP_DRIVE_C", drive.path().c_str(), 1);
  auto dos = NewHostDos(HostSettingsFromEnvironment());
  unsetenv("DOORHOP_DRIVE_C");
  ASSERT_EQ(chdir(former), 0);
  EXPECT_EQ(ReadStart(*dos, "DOORHOP.CFG"), "path not found");
  EXPECT_EQ(ReadStart(*dos, "C:\\DOORHOP.CFG"), "the root's");
}

TEST(HostDos, AMissingDriveDirectoryIsADriveNotReady) {
  HostSettings settings;
  settings.drives['C'] = "/nonexistent/doorhop";
  auto dos = NewHostDos(settings);
  std::string directory;
  EXPECT_EQ(dos->CurrentDirectory('C', &directory).refusal(), Refusal::kDriveNotReady);
  EXPECT_EQ(OpenAndClose(*dos, "C:\\X", Access::kRead).refusal(), Refusal::kDriveNotReady);
}

}  // namespace
}  // namespace doorhop::platform::host::files
