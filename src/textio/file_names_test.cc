#include "textio/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "failure_catcher.h"
#include "platform/sim/sim_machine.h"
#include "textio/item_reader.h"
#include "textio/text_writer.h"

namespace doorhop::textio {
namespace {

using Kind = CompletedPath::Kind;

// The completed path, "device", "bad" or "unavailable".
std::string Complete(platform::sim::SimMachine& machine, std::string_view path) {
  CompletedPath completed = CompletePath(machine.dos, path);
  switch (completed.kind) {
    case Kind::kPath:
      return std::string(completed.path);
    case Kind::kDevice:
      return "device";
    case Kind::kBadName:
      return "bad";
    case Kind::kDeviceUnavailable:
      return "unavailable";
  }
  return "?";
}

TEST(CompletePath, CompletesAndChecksAsDosDoes) {
  struct Case {
    const char* path;
    const char* expected;
    const char* why;
  } cases[] = {
      {"doorhop.cfg", "C:\\BBS\\DOORHOP.CFG", "lower case as upper, from the current directory"},
      {"DOORHOP.CFG", "C:\\BBS\\DOORHOP.CFG", "upper case the same"},
      {"door\\door.sys", "C:\\BBS\\DOOR\\DOOR.SYS", "relative with a directory"},
      {"\\WWIV.BAT", "C:\\WWIV.BAT", "a leading backslash starts at the root"},
      {"/wwiv/wwiv.bat", "C:/WWIV/WWIV.BAT", "slashes stay slashes"},
      {"D:WWIV", "D:\\DOORS\\WWIV", "a drive's own current directory"},
      {"d:\\wwiv\\", "D:\\WWIV\\", "a trailing separator stays"},
      {"C:\\WWIV\\\\WWIV.BAT", "C:\\WWIV\\\\WWIV.BAT", "a doubled backslash stays"},
      {"C:\\WWIV\\..\\WWIV.BAT", "C:\\WWIV.BAT", "\"..\" drops the component before"},
      {"C:\\.\\WWIV\\.\\WWIV.BAT", "C:\\WWIV\\WWIV.BAT", "\".\" is dropped"},
      {"C:\\..\\WWIV.BAT", "bad", "\"..\" above the root"},
      {"..\\..\\X", "bad", "\"..\" above the root from the current directory"},
      {"..\\X", "C:\\X", "\"..\" from the current directory"},
      // The separators are those between the components that stay, and one
      // written at the end.
      {"C:\\DOOR.SYS\\X\\..", "C:\\DOOR.SYS", "\"..\" last: no separator after the rest"},
      {"C:\\DOOR.SYS\\.", "C:\\DOOR.SYS", "\".\" last: no separator after the rest"},
      {"C:\\X\\\\..", "C:\\X", "\"..\" last after an empty component"},
      {"C:\\X\\\\.", "C:\\X", "\".\" last after a doubled separator"},
      {".\\\\.", "C:\\BBS", "\".\" and a doubled separator from the current directory"},
      {"C:\\DOOR.SYS\\X\\..\\", "C:\\DOOR.SYS\\", "\"..\" before a trailing separator"},
      {"C:\\X\\.\\", "C:\\X\\", "\".\" before a trailing separator"},
      {"C:\\X\\..", "C:\\", "nothing left: the root"},
      {"C:\\.", "C:\\", "\".\" in the root"},
      {".", "C:\\BBS", "\".\" alone: the current directory"},
      {"D:", "D:\\DOORS", "a drive alone: its current directory"},
      {"C:\\LAUNCHFILE", "C:\\LAUNCHFI.LE", "a ninth byte starts the extension"},
      {"C:\\LAUNCHFILEXYZ", "C:\\LAUNCHFI.LEX", "the inserted extension keeps three bytes"},
      {"C:\\LAUNCHFILE.BAT", "bad", "a dot after an inserted one"},
      {"C:\\README.TEXT", "C:\\README.TEX", "an extension keeps three bytes"},
      {"C:\\A.B.C", "bad", "a second dot"},
      {"C:\\A.TEXT.X", "bad", "a second dot among the dropped bytes"},
      {"C:\\MY DOORS\\DOOR.SYS", "C:\\MY DOORS\\DOOR.SYS", "a blank stays"},
      {"C:\\A+B", "bad", "a plus sign"},
      {"C:\\A;B", "bad", "a semicolon"},
      {"C:\\*.SYS", "bad", "a wildcard"},
      {"C:\\DOOR?.SYS", "bad", "a question mark"},
      {"C:\\A\x01"
       "B",
       "bad", "a control byte"},
      {"C:\\A:B", "bad", "a colon that is no drive's"},
      {"C:\\\xe9t\xe9", "C:\\\xe9T\xe9", "bytes 80h to FFh unchanged, a to z upper-cased"},
      {"com1:", "device", "a device name in lower case"},
      {"COM1:", "device", "a device name"},
      {"LPT3:x", "device", "a device name with more after it"},
      {"COM3:", "bad", "COM3: is no device name here"},
      {"", "bad", "an empty path"},
      {"C:\\.X", "bad", "a leading dot before another byte"},
      {"C:\\...", "bad", "a third leading dot"},
      {"1:\\X", "bad", "a drive that is no letter"},
      {"Q:X", "unavailable", "a drive without a readable current directory"},
  };
  platform::sim::SimMachine machine;
  machine.dos.SetCurrentDirectory('C', "BBS");
  machine.dos.SetCurrentDirectory('D', "DOORS");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.path);
    EXPECT_EQ(Complete(machine, c.path), c.expected);
  }
  EXPECT_TRUE(machine.dos.CallsOf(platform::sim::Op::kOpen).empty());
}

// The problem named is the first by kind: a byte no name may hold, wherever
// it stands, before anything wrong with the components; among those, the
// first met.
TEST(CompletePath, NamesTheProblemThatComesFirst) {
  struct Case {
    const char* path;
    const char* problem;
  } cases[] = {
      {"C:\\..\\A+B", "a byte no file name may hold"},
      {"C:\\.X\\A;B", "a byte no file name may hold"},
      {"C:\\A.B.C\\D*", "a byte no file name may hold"},
      {"C:\\A.B.C\\..\\..\\..", "a component that breaks the 8.3 rules"},
      {"C:\\..\\A.B.C", "\"..\" above the root"},
  };
  platform::sim::SimMachine machine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CompletedPath completed = CompletePath(machine.dos, c.path);
    EXPECT_EQ(completed.kind, Kind::kBadName);
    EXPECT_EQ(completed.problem, c.problem);
  }
  // The current directory's bytes count as the path's own.
  machine.dos.SetCurrentDirectory('C', "A+B");
  EXPECT_EQ(CompletePath(machine.dos, "..\\..").problem, "a byte no file name may hold");
}

TEST(CompletePath, APathWithoutADriveTakesTheCurrentDrive) {
  platform::sim::SimMachine machine;
  machine.dos.SetCurrentDirectory('D', "DOORS");
  machine.dos.SetCurrentDrive('D');
  EXPECT_EQ(Complete(machine, "door.sys"), "D:\\DOORS\\DOOR.SYS");
  EXPECT_EQ(Complete(machine, "\\wwiv.bat"), "D:\\WWIV.BAT");
  EXPECT_EQ(Complete(machine, "c:x"), "C:\\X");
}

TEST(CompletePath, LimitsTheCompletedPathTo129Bytes) {
  platform::sim::SimMachine machine;
  // "C:\" and fifteen components of "ABCDEFGH\" make 3 + 135; trim to the edge.
  std::string path = "C:";
  while (path.size() < 129) path += "\\ABCDEFG";
  path.resize(129);
  EXPECT_EQ(Complete(machine, path), path);
  EXPECT_EQ(Complete(machine, path + "X"), "bad");
  EXPECT_EQ(Complete(machine, path + "\\"), "bad");  // a separator written at the end stays
  // Only the completed path counts: components that ".." takes back, and
  // doubled separators dropped at the end, may go past the limit on the way.
  std::string deep = "C:";
  for (int i = 0; i < 20; ++i) deep += "\\ABCDEFGH";
  for (int i = 0; i < 20; ++i) deep += "\\..";
  EXPECT_EQ(Complete(machine, deep + "\\X"), "C:\\X");
  EXPECT_EQ(Complete(machine, path + std::string(40, '\\') + "."), path);
  EXPECT_EQ(Complete(machine, path + std::string(40, '\\')), "bad");
  // The limit counts the completed path, current directory included.
  machine.dos.SetCurrentDirectory('C', "DEEP");
  EXPECT_EQ(Complete(machine, path.substr(3)), "bad");
}

TEST(CompletePath, AnswersEveryByteStringWithoutLooping) {
  platform::sim::SimMachine machine;
  std::string path;
  for (int seed = 1; seed < 3000; ++seed) {
    path.clear();
    unsigned state = static_cast<unsigned>(seed);
    for (int i = 0; i < seed % 40; ++i) {
      state = state * 1103515245u + 12345u;
      const char alphabet[] = "\\/.:AZaz09 *+\x01\xff";
      path += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    CompletedPath completed = CompletePath(machine.dos, path);
    if (completed.kind == Kind::kPath) {
      EXPECT_LE(completed.path.size(), kMaxCompletedPath) << path;
      EXPECT_EQ(completed.path[1], ':') << path;
    }
  }
}

// A door file read from the console would be the caller's own keys (COM0:
// and a line end would log them on at the local console), and a batch
// file written to it would reach the caller's terminal as raw bytes: the
// console is refused as a file to read or to write, whatever name it
// goes by, before anything is opened.
TEST(CompletePathOrFail, TheConsoleIsNoFile) {
  const char* const names[] = {
      "KYBD:", "SCRN:", "cons:", "CON", "C:\\BBS\\CON", "C:\\BBS\\con.sys", "C:CON.BAT"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    test::ProgramOnSim sim;
    sim.machine.dos.AddDirectory("C:\\BBS");
    ItemReader reader(*sim.program);
    try {
      reader.Open(name);
      ADD_FAILURE() << "read from the console";
    } catch (const test::Failed& failed) {
      EXPECT_TRUE(failed.what.ends_with(": the console is no file")) << failed.what;
    }
    TextWriter writer(*sim.program);
    EXPECT_THROW(writer.Open(name), test::Failed);
    EXPECT_TRUE(sim.machine.dos.CallsOf(platform::sim::Op::kOpen).empty());
  }
}

// Only a last component of CON, or CON and an extension, is the console.
TEST(CompletePathOrFail, NamesLikeTheConsoleAreFiles) {
  const char* const names[] = {"C:\\CON\\X",   "C:\\CON.\\X",  "C:\\CON.A\\B", "C:\\XCON",
                               "C:\\CONX.SYS", "C:\\ICON.BAT", "C:\\A\\CO",    "C:\\CO.N"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    test::ProgramOnSim sim;
    EXPECT_EQ(std::string(CompletePathOrFail(*sim.program, name)), name);
  }
}

}  // namespace
}  // namespace doorhop::textio
