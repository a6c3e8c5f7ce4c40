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
#include "platform/shared/dos_alias.h"

namespace doorhop::platform::host::files {

struct HostSettings {
  /// Drive letter ('A' to 'Z') to an absolute host directory.
  std::map<char, std::string> drives;
  char currentDrive = 'C';
  /// Each drive's current directory in DOS form ("" for the root).
  std::map<char, std::string> currentDirectories;
  /// The drives whose current directory is the working directory, which
  /// could not be given a DOS name (a directory on the way there could not
  /// be listed): their current directory is refused, never taken for
  /// another one.
  std::set<char> unnamedCurrentDirectories;
  /// The aliases in the current directories' DOS names, by the directory
  /// they are in: they keep naming the directories they named when the
  /// settings were made, whatever is added beside them during the run.
  shared::KeptAliases keptAliases;
  int standardInputFd = 0;
  int standardOutputFd = 1;
  /// How long an opening for writing waits for a file that another program
  /// holds (platform/dos.h, Dos::Open).
  int holdWaitMs = 5000;
};

/// The settings that the environment gives: the DOORHOP_DRIVE_ variables
/// (or drive C: at the working directory), with the current drive and
/// directory where the working directory lies within the mapped drives,
/// the deepest mapped directory first. A working directory outside every
/// mapped drive leaves the current drive at the first mapped letter, in
/// its root. The current directory's host names that are no DOS names
/// stand as their aliases, which are kept for the run.
HostSettings HostSettingsFromEnvironment();

/// The host's services. `beforeExit` runs just before the process ends
/// (the terminal is set back there).
std::unique_ptr<Dos> NewHostDos(HostSettings settings,
                                std::function<void()> beforeExit = {});

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_HOST_DOS_H_
