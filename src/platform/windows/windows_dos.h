// The operating-system services on Windows. DOS drives are the Windows
// drives, their roots; or, where DOORHOP_DRIVE_<LETTER>=<directory> maps
// drives onto Windows directories (the directory an emulator mounts as
// its DOS drive C:), those drives alone, with the Linux host's rules
// (platform/host/files/host_dos.h): DOS names reach Windows names that
// match them apart from the case of a to z, and names that are no DOS
// names by their aliases; nothing outside a drive can be reached
// (platform/windows/drive_walk.h). A file held for writing is open with a
// share mode that lets others read it and nobody else write it, which
// Windows enforces on every program.
#ifndef DOORHOP_PLATFORM_WINDOWS_WINDOWS_DOS_H_
#define DOORHOP_PLATFORM_WINDOWS_WINDOWS_DOS_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/dos.h"

namespace doorhop::platform::windows {

struct WindowsSettings {
  /// Drive letter ('A' to 'Z') to a Windows directory, absolute or
  /// relative to the working directory. Empty: the drives are Windows's
  /// own, each at its root.
  std::map<char, std::wstring> drives;
  char currentDrive = 'C';
  /// Each drive's current directory in DOS form ("" for the root).
  std::map<char, std::string> currentDirectories;
  /// Whether the services work out the current drive and directories from
  /// the working directory, in place of the two fields above, as the Linux
  /// host does: where it lies within the drives, the deepest first, its
  /// names that are no DOS names standing as their aliases. A working
  /// directory outside every drive leaves the current drive at the first
  /// letter (without mappings: the working directory's own letter, else
  /// C:), in its root.
  bool currentFromWorkingDirectory = false;
  /// Standard input and output; null for the process's own. A process
  /// started without one has NUL in its place.
  HANDLE standardInput = nullptr;
  HANDLE standardOutput = nullptr;
  /// How long an opening for writing waits for a file that another program
  /// holds (platform/dos.h, Dos::Open).
  int holdWaitMs = 5000;
};

/// The settings that the environment gives: the DOORHOP_DRIVE_ variables
/// (their names in any letter case, as Windows's are), with the current
/// drive and directory found from the working directory.
WindowsSettings WindowsSettingsFromEnvironment();

/// The Windows services. `beforeExit` runs just before the process ends
/// (the console is set back there).
std::unique_ptr<Dos> NewWindowsDos(WindowsSettings settings, std::function<void()> beforeExit = {});

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_WINDOWS_DOS_H_
