// The operating-system services on Linux. DOS drives are host directories:
// DOORHOP_DRIVE_<LETTER>=<directory> maps a drive letter onto a directory;
// with no such variable, drive C: is the working directory and the current
// directory is C:\. DOS names reach host names that match them apart from
// the case of a to z, and host names that are no DOS names by their
// aliases (platform/shared/dos_alias.h); nothing outside a mapped directory
// can be reached (platform/host/files/drive_walk.h). A file held for writing
// carries a write lock, which every run of the program on the machine
// respects.
#ifndef DOORHOP_PLATFORM_HOST_FILES_HOST_DOS_H_
#define DOORHOP_PLATFORM_HOST_FILES_HOST_DOS_H_

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/dos.h"

namespace doorhop::platform::host::files {

struct HostSettings {
  /// Drive letter ('A' to 'Z') to an absolute host directory.
  std::map<char, std::string> drives;
  char currentDrive = 'C';
  /// Each drive's current directory in DOS form ("" for the root).
  std::map<char, std::string> currentDirectories;
  /// Drives whose current directory is refused, never taken for another
  /// one: the working directory lies on them but could not be given a DOS
  /// name (a directory on the way there could not be listed).
  std::set<char> unnamedCurrentDirectories;
  /// Whether the host's services work out the current drive and
  /// directories from the working directory, in place of the three fields
  /// above: the current drive and directory are where the working
  /// directory lies within the drives, the deepest drive first; a working
  /// directory outside every drive leaves the current drive at the first
  /// letter, in its root. The working directory's host names that are no
  /// DOS names stand as their aliases, which keep naming the directories
  /// they named then for the whole run, whatever is added beside them.
  bool currentFromWorkingDirectory = false;
  int standardInputFd = 0;
  int standardOutputFd = 1;
  /// How long an opening for writing waits for a file that another program
  /// holds (platform/dos.h, Dos::Open).
  int holdWaitMs = 5000;
};

/// The settings that the environment gives: the DOORHOP_DRIVE_ variables,
/// with the current drive and directory found from the working directory;
/// or, without any, drive C: at the working directory, which is C:\.
HostSettings HostSettingsFromEnvironment();

/// The host's services. `beforeExit` runs just before the process ends
/// (the terminal is set back there).
std::unique_ptr<Dos> NewHostDos(HostSettings settings, std::function<void()> beforeExit = {});

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_HOST_DOS_H_
