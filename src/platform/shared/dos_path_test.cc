/*
 * Checks ParseDosPath and IsDosName against tables of inputs and expected results. Path cases go
 * through Parse, which flattens a parsed path, a device or a refusal into one string, so a single
 * comparison covers every outcome. Relative paths are resolved against the current directory of a
 * simulated machine, so their expected values depend on that setup.
 */
#include "platform/shared/dos_path.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace doorhop::platform::shared {
namespace {

// "D:A\B" for a parsed path, "device" for a device, or the refusal.
std::string Parse(Dos& dos, std::string_view path) {
  DosPath parsed;
  Status status = ParseDosPath(path, dos, "open", &parsed);
  if (!status.ok()) return std::string(RefusalName(*status.refusal()));
  // A device hides the drive and components, so these cases do not show which directory the device
  // was named in.
  if (parsed.device != DosDevice::kNone) return "device";
  std::string text{parsed.drive, ':'};
  // The backslash goes before each component, so a path that resolves to the root would read "C:"
  // with none.
  for (const std::string& component : parsed.components) text += "\\" + component;
  return text;
}

TEST(ParseDosPath, TakesAPathApartAsTheDosKernelDoes) {
  sim::SimMachine machine;
  // Relative cases start from these two components: "..\DOORHOP.CFG" drops DOOR and gives
  // C:\BBS\DOORHOP.CFG. Cases without a drive also need C to be the machine's current drive.
  machine.dos.SetCurrentDirectory('C', "BBS\\DOOR");
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\WWIV\\WWIV.BAT", "C:\\WWIV\\WWIV.BAT"},
      {"c:/wwiv/wwiv.bat", "C:\\wwiv\\wwiv.bat"},
      {"DOOR.SYS", "C:\\BBS\\DOOR\\DOOR.SYS"},
      {"..\\DOORHOP.CFG", "C:\\BBS\\DOORHOP.CFG"},
      {"C:\\A\\.\\B", "C:\\A\\B"},
      {"C:\\..", "path not found"},
      {"C:\\A\\\\B", "path not found"},
      {"C:\\A\\", "path not found"},
      {"", "path not found"},
      {"C:", "path not found"},
      {"C:\\A*", "path not found"},
      {"1:\\A", "drive not available"},
      {"C:\\WWIV\\NUL", "device"},
      {"C:\\WWIV\\nul.bat", "device"},
      {"COM1:", "device"},
      {"C:\\COM5", "C:\\COM5"},
      // A name with a dot and no extension after it is the name alone.
      {"C:\\WILDCAT\\DOOR.", "C:\\WILDCAT\\DOOR"},
      {"C:\\WWIV.\\WWIV.BAT", "C:\\WWIV\\WWIV.BAT"},
      {"WWIV.", "C:\\BBS\\DOOR\\WWIV"},
      {"C:\\A\\..\\B.", "C:\\B"},
      {"C:\\NUL.", "device"},
      // Dots that are no empty extension stay: "." and ".." keep their
      // meaning, and a third leading dot makes no "..".
      {"C:\\A\\...", "C:\\A\\..."},
      {"C:\\A\\...\\B", "C:\\A\\...\\B"},
      {"C:\\A\\.X.", "C:\\A\\.X."},
      {"C:\\A\\B..", "C:\\A\\B.."},
      {"C:\\A\\B.C.", "C:\\A\\B.C."},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(machine.dos, c.path), c.expected) << c.path;
}

TEST(IsDosName, EightAndThreeBytesOfWhatANameMayHold) {
  // In "\xe9t\xe9" the t is no hex digit, so it ends the escape; the name is three bytes, and
  // bytes from 80h up are allowed.
  for (const char* name : {"WWIV", "door.sys", "NODE1CON.FIG", "A", "A.B", "ABCDEFGH.IJK",
                           "MY DOORS", "\xe9t\xe9", "DOORHO~1", "~1"}) {
    EXPECT_TRUE(IsDosName(name)) << name;
  }
  // ".profile" fails because its dot comes first, which leaves a name part of zero bytes.
  for (const char* name : {"", ".", "..", "...", ".profile", "doorhopper", "NODE1CONFIG", "A.BCDE",
                           "A.B.C", "door.", "a+b", "a\\b", "a;b", "A\x01", "A.B+"}) {
    EXPECT_FALSE(IsDosName(name)) << name;
  }
}

}  // namespace
}  // namespace doorhop::platform::shared
