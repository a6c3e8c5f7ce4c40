/*
 * Builds a table of whole program runs and lays the files of one run out on disk. A case holds the
 * files on drives C and D, the input, the start directory and the expected output, exit status and
 * batch file; onDos replaces that outcome where DOS answers otherwise. Making a CaseTree writes
 * the files, the program then runs on its drives, and Read fetches the batch file for the
 * comparison. File names in a case use forward slashes after the drive, while paths inside
 * DOORHOP.CFG are DOS paths.
 */
#include "end_to_end_cases.h"

#include "texts.h"

namespace doorhop::test {
namespace {

// Writes `flags` on both flag lines, so "Y" expects the table's heading and, for a remote caller,
// the notice as well, and "N" leaves the banner alone on a run that succeeds. The name and number
// pairs follow as the fifth line onwards.
std::string Config(std::string_view doorPath, std::string_view wwiv, std::string_view flags,
                   std::initializer_list<std::string_view> pairs = {}) {
  return CrLfLines({doorPath, wwiv, flags, flags}) + CrLfLines(pairs);
}

// The leading line end leaves an empty line after the table, and the three bells come after the
// last line end.
std::string Notice(std::string_view name, std::string_view rate) {
  return "\r\nDOORHOP LOGGING " + std::string(name) + " AT " + std::string(rate) +
         " BAUD ONTO WWIV!\r\n\a\a\a";
}

// The batch file of an earlier caller. No case expects /B300 or /V9 from a run that succeeds, so
// finding these bytes afterwards shows that the run left the file alone.
const std::string kOld = "@echo off\r\nBBS.COM /B300 /S300 /O /H /V9\r\n";

// Nine directories of eight letters: a completed path of 92 bytes, which
// the program's own rules allow but DOS does not.
std::string DeepDoorPath(char separator) {
  // Two bytes for the drive, nine times nine for the directories and nine for the separator and
  // DOOR.SYS make 92. The backslash form goes into the configuration, the slash form names the
  // same file in the tree.
  std::string path = "C:";
  for (char c = 'A'; c <= 'I'; ++c) path += separator + std::string(8, c);
  return path + separator + "DOOR.SYS";
}

// The designated initializers have to keep the order in which EndToEndCase declares its members,
// and a member left out takes its default. An outcome is listed as output, exit status and batch
// file.
std::vector<EndToEndCase> MakeCases() {
  const std::string banner = BannerBytes();
  const std::string configTrap = banner + kConfigTrapLines;
  const std::string doorTrap = banner + kDoorTrapLines;
  std::vector<EndToEndCase> cases;

  // The door file's rates become /B2400 and /S19200, and the number beside the caller's name in
  // the table becomes /V27. The table pads names to 14 columns: ANN CALLER is 10 letters and gets
  // 4 spaces.
  cases.push_back(
      {.name = "remote caller in the table, both flags on",
       .files = {{"C:/DOORHOP.CFG",
                  Config("C:\\WILDCAT\\DOOR.SYS", "C:\\WWIV", "Y", {"SYSOP,1", "ANN CALLER,27"})},
                 {"C:/WILDCAT/DOOR.SYS", DoorSys("COM1:", "2400", "19200", "ANN CALLER")},
                 {"C:/WWIV/", ""}},
       .expected = {banner + kHeading + "SYSOP         1\r\nANN CALLER    27\r\n" +
                        Notice("ANN CALLER", "2400"),
                    0, Batch("BBS.COM /B2400 /S19200 /O /H /V27")}});
  // The old file is far longer than the new one, so a write that did not cut it off would leave a
  // tail of x. SOMEONE is not in the table, hence no /V.
  cases.push_back(
      {.name = "remote caller not in the table replaces an earlier batch file",
       .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\WWIV", "N", {"SYSOP,1"})},
                 {"C:/DOOR.SYS", DoorSys("COM2:", "9600", "38400", "SOMEONE")},
                 {"C:/WWIV/WWIV.BAT", std::string(3000, 'x')}},
       .expected = {banner, 0, Batch("BBS.COM /B9600 /S38400 /O /H")}});
  // One item is enough for a local caller. No notice is printed although its flag is on, and /V1
  // does not come from the table: the case with relative paths below gets it without any pairs.
  cases.push_back(
      {.name = "local caller",
       .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\WWIV", "Y", {"SYSOP,1"})},
                 {"C:/DOOR.SYS", "COM0:\r\n"},
                 {"C:/WWIV/", ""}},
       .expected = {banner + kHeading + "SYSOP         1\r\n", 0, Batch("BBS.COM /O  /M /V1")}});
  // The end of standard input has to end the failure path's wait just as the key in the next case
  // does; otherwise the run would hang.
  cases.push_back({.name = "no configuration, standard input at its end",
                   .files = {{"C:/WWIV/WWIV.BAT", kOld}},
                   .expected = {configTrap, 1, kOld}});
  cases.push_back({.name = "no configuration, a key on standard input",
                   .files = {{"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {configTrap, 1, kOld}});
  cases.push_back({.name = "missing door file keeps the batch file",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\NONE.SYS", "C:\\WWIV", "N")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});
  // COM1: makes the caller remote, so the two items here do not suffice as the single COM0: does
  // for a local one.
  cases.push_back({.name = "door file of fewer than ten items",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\WWIV", "N")},
                             {"C:/DOOR.SYS", "COM1:\r\n2400\r\n"},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});
  // The rate would land on the BBS.COM command line, where the bar starts a second command. The
  // run has to refuse it before it touches the old batch file.
  cases.push_back({.name = "a connect rate that would start another command",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\WWIV", "N", {"ANN,5"})},
                             {"C:/DOOR.SYS", DoorSys("COM1:", "2400|DEL *.*", "2400", "ANN")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});
  cases.push_back({.name = "a door-file name with a byte no name may hold",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR;1.SYS", "C:\\WWIV", "N")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});
  // A tree has drives C and D alone, so Q: leads nowhere on either system.
  cases.push_back({.name = "a drive that does not exist",
                   .files = {{"C:/DOORHOP.CFG", Config("Q:\\DOOR.SYS", "C:\\WWIV", "N")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});
  cases.push_back({.name = "a trailing backslash on the WWIV directory",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\WWIV\\", "N")},
                             {"C:/DOOR.SYS", "COM0:\r\n"},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld},
                   .onDos = RunOutcome{banner, 0, Batch("BBS.COM /O  /M /V1")},
                   .whyDosDiffers = "DOSBox's DOS takes the doubled backslash of "
                                    "C:\\WWIV\\\\WWIV.BAT as one and writes the file (an "
                                    "MS-DOS that refuses it ends in the door-file message); the "
                                    "Linux host refuses the empty name between them"});
  // The notice is printed before the batch file is opened, so it stays in the output ahead of the
  // failure message. No batch file is expected, which also shows that the program does not create
  // the missing directory.
  cases.push_back(
      {.name = "a missing WWIV directory fails after the notice",
       .files = {{"C:/DOORHOP.CFG", Config("C:\\DOOR.SYS", "C:\\NOWWIV", "Y")},
                 {"C:/DOOR.SYS", DoorSys("COM2:", "1200", "1200", "ANN")}},
       .input = "k",
       .batchFile = "C:/NOWWIV/WWIV.BAT",
       .expected = {banner + kHeading + Notice("ANN", "1200") + kDoorTrapLines, 1, std::nullopt}});
  // From C:/BBS the door path leads to C:/BBS/DOOR/DOOR.SYS and ..\WWIV to C:/WWIV, so both go
  // wrong if they are taken from the root of the drive.
  cases.push_back({.name = "relative paths start at the current directory",
                   .files = {{"C:/BBS/DOORHOP.CFG", Config("DOOR\\DOOR.SYS", "..\\WWIV", "N")},
                             {"C:/BBS/DOOR/DOOR.SYS", "COM0:\r\n"},
                             {"C:/WWIV/", ""}},
                   .start = "C:/BBS",
                   .expected = {banner, 0, Batch("BBS.COM /O  /M /V1")}});
  // d:door.sys has no backslash after the colon, so it starts at the current directory of drive D,
  // here its root. Its small letters must find DOOR.SYS on the Linux host too.
  cases.push_back({.name = "door file and WWIV directory on another drive",
                   .files = {{"C:/DOORHOP.CFG", Config("d:door.sys", "D:\\WWIV", "N", {"ann,3"})},
                             {"D:/DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ann")},
                             {"D:/WWIV/", ""}},
                   .batchFile = "D:/WWIV/WWIV.BAT",
                   .expected = {banner, 0, Batch("BBS.COM /B2400 /S2400 /O /H /V3")}});
  cases.push_back({.name = "the null device as the door file",
                   .files = {{"C:/DOORHOP.CFG", Config("C:\\WWIV\\NUL", "C:\\WWIV", "N")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld}});  // DOSBox's NUL gives NUL bytes for ever
  // The key is there for the DOS outcome, whose failure path waits for one; the Linux run finds
  // the door file and succeeds.
  cases.push_back({.name = "a path longer than DOS allows",
                   .files = {{"C:/DOORHOP.CFG", Config(DeepDoorPath('\\'), "C:\\WWIV", "N")},
                             {DeepDoorPath('/'), "COM0:\r\n"},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {banner, 0, Batch("BBS.COM /O  /M /V1")},
                   .onDos = RunOutcome{doorTrap, 1, kOld},
                   .whyDosDiffers =
                       "DOS refuses a path of more than its own limit (80 bytes in "
                       "DOSBox, 64 for a directory in MS-DOS); the Linux host does not"});
  cases.push_back({.name = "an item longer than the DOS heap holds",
                   .files = {{"C:/DOORHOP.CFG", Config(std::string(20000, 'A'), "C:\\WWIV", "N")},
                             {"C:/WWIV/WWIV.BAT", kOld}},
                   .input = "k",
                   .expected = {doorTrap, 1, kOld},
                   .onDos = RunOutcome{configTrap, 1, kOld},
                   .whyDosDiffers = "the item fills the heap of the 64 KiB segment while the "
                                    "configuration is read; on Linux it is read whole, and the "
                                    "door file it names is not found"});

  // Unix BBSes write the drop file of a native door with LF line ends, and
  // a sysop's Unix editor writes DOORHOP.CFG so. On DOS such a file runs
  // together into one item until its first comma.
  const std::string lfConfigOnDos =
      "under DOS's line rule an LF alone ends no line: DOORHOP.CFG runs together into three "
      "items, and the reading of its fourth fails";
  // The commas in SYSOP,1 and ANN CALLER,27 are what divides the file on DOS: the first item runs
  // from the door path to SYSOP, the second from 1 to ANN CALLER, and the third is 27 with its
  // line end.
  cases.push_back(
      {.name = "Synchronet on Linux, LF line ends, a listed caller",
       .files = {{"C:/DOORHOP.CFG", WithLfEnds(Config("C:\\SBBS\\NODE1\\DOOR.SYS", "C:\\WWIV", "Y",
                                                      {"SYSOP,1", "ANN CALLER,27"}))},
                 {"C:/SBBS/NODE1/DOOR.SYS",
                  WithLfEnds(DoorSys("COM1:", "38400", "38400", "ANN CALLER"))},
                 {"C:/WWIV/WWIV.BAT", kOld}},
       .input = "k",
       .expected = {banner + kHeading + "SYSOP         1\r\nANN CALLER    27\r\n" +
                        Notice("ANN CALLER", "38400"),
                    0, Batch("BBS.COM /B38400 /S38400 /O /H /V27")},
       .onDos = RunOutcome{configTrap, 1, kOld},
       .whyDosDiffers = lfConfigOnDos});
  // With CR LF in the configuration, DOS gets past it and prints the table, and the failure moves
  // to the door file. The notice is missing there because it needs the rate and the name from that
  // file.
  cases.push_back(
      {.name = "Mystic on Linux, an LF door file, a CR LF configuration",
       .files = {{"C:/DOORHOP.CFG",
                  Config("C:\\MYSTIC\\TEMP1\\DOOR.SYS", "C:\\WWIV", "Y", {"Ann Caller,27"})},
                 {"C:/MYSTIC/TEMP1/DOOR.SYS",
                  WithLfEnds(DoorSys("COM1:", "38400", "38400", "Ann Caller"))},
                 {"C:/WWIV/WWIV.BAT", kOld}},
       .input = "k",
       .expected = {banner + kHeading + "Ann Caller    27\r\n" + Notice("Ann Caller", "38400"), 0,
                    Batch("BBS.COM /B38400 /S38400 /O /H /V27")},
       .onDos = RunOutcome{banner + kHeading + "Ann Caller    27\r\n" + kDoorTrapLines, 1, kOld},
       .whyDosDiffers = "under DOS's line rule an LF alone ends no line: DOOR.SYS "
                        "runs together into one item, and the reading of its "
                        "second fails"});
  // The colon decides: COM0: is the local caller of the cases above, while COM0 gets rates, /H and
  // the number 27 from the table.
  cases.push_back(
      {.name = "WWIV 5 on Linux, LF line ends, COM0 without a colon is remote",
       .files = {{"C:/DOORHOP.CFG", WithLfEnds(Config("C:\\WWIV\\E\\1\\TEMP\\DOOR.SYS", "C:\\WWIV",
                                                      "N", {"ANN CALLER,27"}))},
                 {"C:/WWIV/E/1/TEMP/DOOR.SYS",
                  WithLfEnds(DoorSys("COM0", "38400", "38400", "ANN CALLER"))},
                 {"C:/WWIV/WWIV.BAT", kOld}},
       .input = "k",
       .expected = {banner, 0, Batch("BBS.COM /B38400 /S38400 /O /H /V27")},
       .onDos = RunOutcome{configTrap, 1, kOld},
       .whyDosDiffers = lfConfigOnDos});
  return cases;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid.
const std::vector<EndToEndCase>& EndToEndCases() {
  static const std::vector<EndToEndCase> cases = MakeCases();
  return cases;
}

// Makes a name that GoogleTest accepts by dropping what is not an ASCII letter or digit and
// raising the letter after it: "local caller" becomes LocalCaller. Case names that differ in
// punctuation alone would give the same test name, which GoogleTest refuses.
std::string CaseTestName(const EndToEndCase& c) {
  std::string name;
  bool upper = true;
  for (char ch : c.name) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

CaseTree::CaseTree(const EndToEndCase& c) {
  for (const auto& [name, bytes] : c.files) {
    std::string below = name.substr(3);
    if (!below.empty() && below.back() == '/') {
      Drive(name[0]).MakeDirectory(below);
    } else {
      Drive(name[0]).WriteFile(below, bytes);
    }
  }
}

// Letters other than a capital D, a small d included, give drive C, so the cases have to write
// their drive letters in capitals.
const ScratchDir& CaseTree::Drive(char letter) const { return letter == 'D' ? driveD : driveC; }

// Gives the host directory for the case's start: "C:/BBS" becomes BBS below the directory that
// stands for drive C.
std::string CaseTree::StartDirectory(const EndToEndCase& c) const {
  return Drive(c.start[0]).At(c.start.substr(3));
}

// A missing file gives std::nullopt and not ReadFile's text, so it compares equal to an outcome
// without a batch file, while an empty file does not.
std::optional<std::string> CaseTree::Read(const std::string& name) const {
  const ScratchDir& drive = Drive(name[0]);
  if (!drive.Exists(name.substr(3))) return std::nullopt;
  return drive.ReadFile(name.substr(3));
}

}  // namespace doorhop::test
