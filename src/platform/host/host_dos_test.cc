/*
 * Checks the host-backed Dos against real directories, links, mode bits and process limits. A
 * typical test lays out a scratch directory, mounts it as drive C, works through DOS paths and
 * then compares both the returned status and what is left on the host. The environment, working
 * directory and file-size limit belong to the whole process, so the tests that change them undo
 * the change or make it in a forked child.
 */
#include "platform/host/host_dos.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "scratch_dir.h"

namespace doorhop::platform::host {
namespace {

using testing::ScratchDir;

std::unique_ptr<Dos> DriveC(const ScratchDir& scratch) {
  HostSettings settings;
  settings.drives['C'] = scratch.path();
  return NewHostDos(settings);
}

// Reports the result of Open alone: the handle is closed only after a successful open, and the
// status of Close is dropped.
Status OpenAndClose(Dos& dos, std::string_view path, Access access) {
  Handle handle;
  Status status = dos.Open(path, access, &handle);
  if (status.ok()) dos.Close(handle);
  return status;
}

TEST(HostDos, NothingOutsideTheDriveCanBeReached) {
  ScratchDir outside;
  outside.WriteFile("secret.txt", "secret");
  ScratchDir drive;
  drive.MakeDirectory("bbs");
  // The two outward links test different places in a path: this one is a directory in the middle,
  // the next one is the final file itself.
  ASSERT_EQ(symlink(outside.path().c_str(), drive.At("bbs/out").c_str()), 0);
  ASSERT_EQ(symlink(outside.At("secret.txt").c_str(), drive.At("bbs/secret.txt").c_str()), 0);
  drive.WriteFile("bbs/real.txt", "inside");
  ASSERT_EQ(symlink(drive.At("bbs/real.txt").c_str(), drive.At("bbs/alias.txt").c_str()), 0);
  auto dos = DriveC(drive);
  EXPECT_FALSE(OpenAndClose(*dos, "C:\\BBS\\OUT\\SECRET.TXT", Access::kRead).ok());
  EXPECT_FALSE(OpenAndClose(*dos, "C:\\BBS\\SECRET.TXT", Access::kRead).ok());
  EXPECT_FALSE(OpenAndClose(*dos, "C:\\..\\SECRET.TXT", Access::kRead).ok());
  Handle handle;
  EXPECT_FALSE(dos->Create("C:\\BBS\\OUT\\NEW.TXT", &handle).ok());
  // Looks in the outside directory too, since a refusal that still left a file behind would pass
  // the check above.
  EXPECT_FALSE(outside.Exists("NEW.TXT"));
  // A link that stays inside the drive is followed.
  EXPECT_TRUE(OpenAndClose(*dos, "C:\\BBS\\ALIAS.TXT", Access::kRead).ok());
}

TEST(HostDos, CreatedFilesGetTheDosNameAndExistingOnesAreReplacedInPlace) {
  ScratchDir drive;
  drive.WriteFile("wwiv/wwiv.bat", "old");
  drive.MakeDirectory("doors");
  auto dos = DriveC(drive);
  Handle handle;
  ASSERT_TRUE(dos->Create("C:\\WWIV\\WWIV.BAT", &handle).ok());
  ASSERT_TRUE(dos->Close(handle).ok());
  // The DOS path matched wwiv.bat despite its case, so Create emptied that file and kept its host
  // name. In doors nothing matches, so the new file takes the upper-case name from the path.
  EXPECT_FALSE(drive.Exists("wwiv/WWIV.BAT"));
  EXPECT_EQ(drive.ReadFile("wwiv/wwiv.bat"), "");
  ASSERT_TRUE(dos->Create("C:\\DOORS\\WWIV.BAT", &handle).ok());
  ASSERT_TRUE(dos->Close(handle).ok());
  EXPECT_TRUE(drive.Exists("doors/WWIV.BAT"));
}

TEST(HostDos, TheExactNameWinsThenTheFirstInByteOrder) {
  ScratchDir drive;
  drive.WriteFile("Door.sys", "mixed");
  drive.WriteFile("door.sys", "lower");
  drive.WriteFile("DOOR.SYS", "upper");
  auto dos = DriveC(drive);
  auto read = [&](std::string_view path) {
    Handle handle;
    EXPECT_TRUE(dos->Open(path, Access::kRead, &handle).ok());
    std::uint8_t bytes[16];
    std::size_t got = 0;
    EXPECT_TRUE(dos->Read(handle, bytes, &got).ok());
    dos->Close(handle);
    return std::string(reinterpret_cast<char*>(bytes), got);
  };
  EXPECT_EQ(read("C:\\DOOR.SYS"), "upper");
  EXPECT_EQ(read("C:\\door.sys"), "lower");
  // No name matches exactly, so byte order decides: 'O' (0x4F) comes before 'o' (0x6F), which puts
  // DOOR.SYS ahead of Door.sys, and 'D' comes before 'd'.
  EXPECT_EQ(read("C:\\DoOr.SyS"), "upper");  // "DOOR.SYS" sorts first
}

TEST(HostDos, ReadOnlyMeansNoWriteBitsEvenForRoot) {
  ScratchDir drive;
  drive.WriteFile("wwiv.bat", "kept");
  // Root may open a 0444 file for writing, so under root the refusal has to come from the mode
  // bits and not from a failed host open.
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
    // Passing the limit raises SIGXFSZ, which by default would kill the child before Write could
    // return.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto dos = DriveC(drive);
    Handle handle;
    if (!dos->Open("C:\\WWIV.BAT", Access::kWrite, &handle).ok()) _exit(2);
    const std::uint8_t bytes[25] = {};
    // Starts at a value Write cannot produce here, so 10 must have been stored by the call: of 25
    // bytes, the limit lets 10 through.
    std::size_t taken = 99;
    Status status = dos->Write(handle, bytes, &taken);
    // _exit runs no destructors, so the child's copy of the scratch directory object does no
    // cleanup before the parent reads the file.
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
  setenv("DOORHOP_DRIVE_C", c.path().c_str(), 1);
  // The lower-case letter is deliberate: this variable must count as a drive too, giving two in
  // all.
  setenv("DOORHOP_DRIVE_d", d.path().c_str(), 1);
  char former[4096];
  ASSERT_NE(getcwd(former, sizeof former), nullptr);
  // Standing in bbs/door below drive C's root is what should make C the current drive, with
  // "bbs\door" as its directory.
  ASSERT_EQ(chdir(c.At("bbs/door").c_str()), 0);
  HostSettings settings = HostSettingsFromEnvironment();
  ASSERT_EQ(chdir(former), 0);
  unsetenv("DOORHOP_DRIVE_C");
  unsetenv("DOORHOP_DRIVE_d");
  EXPECT_EQ(settings.drives.size(), 2u);
  EXPECT_EQ(settings.currentDrive, 'C');
  EXPECT_EQ(settings.currentDirectories['C'], "bbs\\door");

  HostSettings none = HostSettingsFromEnvironment();
  ASSERT_EQ(none.drives.size(), 1u);
  EXPECT_EQ(none.currentDrive, 'C');
  EXPECT_EQ(none.currentDirectories['C'], "");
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
}  // namespace doorhop::platform::host
