// The door scripts that README.md, DOORHOP.DOC, the Windows manual
// DOORHOP.TXT and the manual page give the sysop, each taken from its
// document and run as written: the DOS ones in DOSBox, the Linux ones with
// sh, the Windows ones with wine's cmd.exe, in the layout the documents'
// quick starts set up, with the stand-in BBS.COM (tests/dos/bbs.asm) as
// WWIV, or on Windows a stand-in for the emulator that records what it was
// asked to run (tests/windows/record.cc). Each must pass a listed caller
// on with the right command, start nothing when the run fails (also when
// it leaves a WWIV.BAT behind), and start nothing when doorhop is missing
// while an earlier caller's WWIV.BAT is still there.
//
// How the scripts are marked: in README.md a fenced block tagged ```bat,
// ```sh or ```cmd; in DOORHOP.DOC and DOORHOP.TXT a block indented by four
// blanks whose first line is @ECHO OFF; in the manual page a .nf block
// whose first line is #!/bin/sh or @ECHO OFF (its roff escapes \e, \- and
// \& read as what they print).
//
// The Linux scripts name absolute paths under /srv/bbs and /usr/local/bin,
// the Windows ones on C:; the one change the test makes to a script's text
// is to put the scratch directory in front of each of those two prefixes,
// and in place of C:\.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dos_machine.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "texts.h"
#include "wine_machine.h"

namespace doorhop::test {
namespace {

enum class System { kDos, kLinux, kWindows };

struct DoorScript {
  std::string name;  // for the test's name: document, system, number
  System system = System::kDos;
  std::string text;  // with the line ends the system reads
};

void PrintTo(const DoorScript& script, std::ostream* out) { *out << script.name; }

// A block of lines set apart in a document (a fenced block, an indented
// one, a .nf block), as a reader sees it, and what marks it.
struct Block {
  std::string tag;  // a fence's language tag; "" elsewhere
  std::vector<std::string> lines;
};

struct Document {
  std::vector<Block> blocks;
  std::vector<DoorScript> scripts;
  std::vector<std::string> problems;  // what keeps a script from being taken as written
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, System system) {
  std::string text;
  for (const std::string& line : lines) text += line + (system == System::kLinux ? "\n" : "\r\n");
  return text;
}

std::string ReadSource(const char* relative) {
  return ReadWholeFile(std::string(DOORHOP_SOURCE_DIR "/") + relative).value_or("");
}

// Takes the door scripts among the document's blocks: those `isScript`
// says are one, of the system it names.
void TakeScripts(Document& d, const std::string& name,
                 const std::function<std::optional<System>(const Block&)>& isScript) {
  static constexpr const char* kSystemNames[] = {"Dos", "Linux", "Windows"};
  int numbers[3] = {0, 0, 0};
  for (const Block& block : d.blocks) {
    std::optional<System> system = isScript(block);
    if (!system) continue;
    auto index = static_cast<std::size_t>(*system);
    int number = ++numbers[index];
    d.scripts.push_back(
        {name + kSystemNames[index] + std::to_string(number), *system, Join(block.lines, *system)});
  }
}

// README.md: fenced blocks, indented as a list item may indent them; a
// door script is tagged bat, sh or cmd.
Document ReadReadme() {
  Document d;
  std::vector<std::string> lines = Lines(ReadSource("README.md"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t indent = lines[i].find_first_not_of(' ');
    if (indent == std::string::npos || lines[i].compare(indent, 3, "```") != 0) continue;
    Block block{lines[i].substr(indent + 3), {}};
    for (++i; i < lines.size(); ++i) {
      std::size_t at = std::min(lines[i].find_first_not_of(' '), lines[i].size());
      if (lines[i].compare(at, std::string::npos, "```") == 0) break;
      block.lines.push_back(lines[i].substr(std::min(indent, at)));
    }
    d.blocks.push_back(block);
  }
  TakeScripts(d, "Readme", [](const Block& b) -> std::optional<System> {
    if (b.tag == "bat") return System::kDos;
    if (b.tag == "sh") return System::kLinux;
    if (b.tag == "cmd") return System::kWindows;
    return std::nullopt;
  });
  return d;
}

// DOORHOP.DOC and DOORHOP.TXT: blocks indented by four blanks; a door
// script begins with @ECHO OFF, and is one of `system`.
Document ReadManual(const char* path, const std::string& name, System system) {
  Document d;
  std::vector<std::string> lines = Lines(ReadSource(path));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("    ", 0) != 0 || lines[i].size() == 4) continue;
    Block block;
    for (; i < lines.size() && lines[i].rfind("    ", 0) == 0 && lines[i].size() > 4; ++i) {
      block.lines.push_back(lines[i].substr(4));
    }
    d.blocks.push_back(block);
  }
  TakeScripts(d, name, [system](const Block& b) -> std::optional<System> {
    if (b.lines.front() == "@ECHO OFF") return system;
    return std::nullopt;
  });
  return d;
}

// A manual page's line as it prints: \e is a backslash, \- a minus, \& nothing.
std::string Unescape(const std::string& line, std::string* problem) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (next == 'e') {
      out += '\\';
    } else if (next == '-') {
      out += '-';
    } else if (next != '&') {
      *problem = "an escape the test does not read in \"" + line + "\"";
    }
    ++i;
  }
  return out;
}

// doorhop.1: .nf blocks; a door script begins with #!/bin/sh or @ECHO OFF.
Document ReadManPage() {
  Document d;
  std::vector<std::string> lines = Lines(ReadSource("doc/doorhop.1"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != ".nf") continue;
    Block block;
    std::string problem;
    for (++i; i < lines.size() && lines[i] != ".fi"; ++i) {
      block.lines.push_back(Unescape(lines[i], &problem));
    }
    if (block.lines.empty()) continue;
    if (!problem.empty()) d.problems.push_back(problem);
    d.blocks.push_back(block);
  }
  TakeScripts(d, "ManPage", [](const Block& b) -> std::optional<System> {
    if (b.lines.front() == "#!/bin/sh") return System::kLinux;
    if (b.lines.front() == "@ECHO OFF") return System::kDos;
    return std::nullopt;
  });
  return d;
}

const Document& Readme() {
  static const Document d = ReadReadme();
  return d;
}
const Document& Manual() {
  static const Document d = ReadManual("dist/DOORHOP.DOC", "DoorhopDoc", System::kDos);
  return d;
}
const Document& WindowsManual() {
  static const Document d = ReadManual("dist/windows/DOORHOP.TXT", "DoorhopTxt", System::kWindows);
  return d;
}
const Document& ManPage() {
  static const Document d = ReadManPage();
  return d;
}

// The scripts of every document, those for Windows or the others.
std::vector<DoorScript> AllScripts(bool windows) {
  std::vector<DoorScript> all;
  for (const Document* d : {&Readme(), &Manual(), &WindowsManual(), &ManPage()}) {
    for (const DoorScript& script : d->scripts) {
      if ((script.system == System::kWindows) == windows) all.push_back(script);
    }
  }
  return all;
}

std::vector<std::string> ScriptsOf(const Document& d, System system) {
  std::vector<std::string> texts;
  for (const DoorScript& s : d.scripts) {
    if (s.system == system) texts.push_back(s.text);
  }
  return texts;
}

// Whether the document shows `lines` as a block of their own.
bool Shows(const Document& d, const std::vector<std::string>& lines) {
  return std::any_of(d.blocks.begin(), d.blocks.end(),
                     [&lines](const Block& b) { return b.lines == lines; });
}

// The quick starts' DOORHOP.CFG for node 1, as the documents show it: on
// DOS, and beside an emulator (on Linux and Windows).
const std::vector<std::string> kDosConfig = {
    "C:\\BBS\\NODE1\\DOOR.SYS", "C:\\WWIV\\NODE1", "N", "N", "SYSOP OF HOPS,1", "ANN CALLER,27"};
const std::vector<std::string> kEmulatorConfig = {"D:\\DOOR.SYS",    "C:\\WWIV\\NODE1", "N", "N",
                                                  "SYSOP OF HOPS,1", "ANN CALLER,27"};

// The documented caller, and the command the stand-in BBS.COM must record.
constexpr const char* kCallerTail = " /B2400 /S19200 /O /H /V27";
// An earlier caller's batch file, which must never start WWIV again.
constexpr const char* kEarlier = "@echo off\r\nBBS.COM /B300 /S300 /O /H /V1\r\n";

TEST(DoorScripts, EveryDocumentGivesTheScriptsOfItsQuickStart) {
  EXPECT_EQ(ManPage().problems, std::vector<std::string>());
  EXPECT_FALSE(ScriptsOf(Readme(), System::kDos).empty()) << "README.md: no ```bat door script";
  EXPECT_FALSE(ScriptsOf(Readme(), System::kLinux).empty()) << "README.md: no ```sh door script";
  EXPECT_FALSE(ScriptsOf(Manual(), System::kDos).empty()) << "DOORHOP.DOC: no door script";
  EXPECT_FALSE(ScriptsOf(ManPage(), System::kLinux).empty()) << "doorhop.1: no door script";
  EXPECT_FALSE(ScriptsOf(Readme(), System::kWindows).empty()) << "README.md: no ```cmd door script";
  EXPECT_FALSE(ScriptsOf(WindowsManual(), System::kWindows).empty())
      << "DOORHOP.TXT: no door script";
  // The manuals give the README's scripts, not scripts of their own.
  for (const std::string& script : ScriptsOf(Readme(), System::kDos)) {
    std::vector<std::string> manual = ScriptsOf(Manual(), System::kDos);
    EXPECT_NE(std::find(manual.begin(), manual.end(), script), manual.end())
        << "DOORHOP.DOC lacks the README's\n"
        << script;
  }
  for (const std::string& script : ScriptsOf(Readme(), System::kLinux)) {
    std::vector<std::string> page = ScriptsOf(ManPage(), System::kLinux);
    EXPECT_NE(std::find(page.begin(), page.end(), script), page.end())
        << "doorhop.1 lacks the README's\n"
        << script;
  }
  for (const std::string& script : ScriptsOf(Readme(), System::kWindows)) {
    std::vector<std::string> manual = ScriptsOf(WindowsManual(), System::kWindows);
    EXPECT_NE(std::find(manual.begin(), manual.end(), script), manual.end())
        << "DOORHOP.TXT lacks the README's\n"
        << script;
  }
  // And the DOORHOP.CFG the runs below use.
  EXPECT_TRUE(Shows(Readme(), kDosConfig));
  EXPECT_TRUE(Shows(Readme(), kEmulatorConfig));
  EXPECT_TRUE(Shows(Manual(), kDosConfig));
  EXPECT_TRUE(Shows(ManPage(), kEmulatorConfig));
  EXPECT_TRUE(Shows(WindowsManual(), kEmulatorConfig));
}

// The documents' layout in a scratch directory, the script in it, and a run
// of it as the BBS starts it.
class DoorScriptRun : public ::testing::TestWithParam<DoorScript> {
 protected:
  void SetUp() override {
    dos = GetParam().system == System::kDos;
    if (std::string missing = DosTestsMissing(/*needProgram=*/dos); !missing.empty()) {
      GTEST_SKIP() << missing;
    }
    // The BBS's node directory, where it writes the door file; and on
    // Linux a home for DOSBox's settings.
    root.MakeDirectory(dos ? "BBS/NODE1" : "sbbs/node1");
    if (!dos) root.MakeDirectory("home");
    for (const char* directory : {"DOORHOP/NODE1", "WWIV/NODE1"})
      root.MakeDirectory(Drive(directory));
    root.WriteFile(Drive("DOORHOP/NODE1/DOORHOP.CFG"),
                   Join(dos ? kDosConfig : kEmulatorConfig, System::kDos));
    ASSERT_TRUE(CopyDosTool("BBS.COM", root.At(Drive("WWIV/BBS.COM"))));
    if (dos) {
      root.WriteFile("DOORHOP/NODE1.BAT", GetParam().text);
    } else {
      std::string text = GetParam().text;
      for (const std::string prefix : {"/srv/bbs", "/usr/local/bin"}) {
        for (std::size_t at = 0; (at = text.find(prefix, at)) != std::string::npos;
             at += root.path().size() + prefix.size()) {
          text.insert(at, root.path());
        }
      }
      root.MakeDirectory("usr/local/bin");
      root.WriteFile("srv/bbs/doorhop.sh", text);
    }
  }

  // `relative` on drive C:, which on Linux is the DOS emulator's. Directory
  // names are upper-case on DOS and lower-case on Linux, as the documents
  // write them; file names are upper-case on both.
  std::string Drive(std::string relative) const {
    if (dos) return relative;
    std::size_t fileName =
        relative.find('.') == std::string::npos ? relative.size() : relative.rfind('/') + 1;
    for (std::size_t i = 0; i < fileName && i < relative.size(); ++i) {
      relative[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(relative[i])));
    }
    return "srv/bbs/dos/" + relative;
  }
  std::string NodeBatchFile() const { return Drive("WWIV/NODE1/WWIV.BAT"); }
  std::string DoorFile() const { return dos ? "BBS/NODE1/DOOR.SYS" : "sbbs/node1/DOOR.SYS"; }

  void InstallProgram() {
    if (dos) {
      ASSERT_TRUE(CopyDosProgram(root.At("DOORHOP")));
    } else {
      InstallLinuxProgram(ReadWholeFile(DOORHOP_BINARY).value_or(""));
    }
  }
  void InstallLinuxProgram(const std::string& bytes) {
    root.WriteFile("usr/local/bin/doorhop", bytes);
    ASSERT_EQ(chmod(root.At("usr/local/bin/doorhop").c_str(), 0755), 0);
  }

  // Runs the script as the BBS would for a caller on node 1. On DOS the
  // BBS CALLs it from its own directory; on Linux it runs `sh script NODE
  // DROP`, DROP being the door file's path or, as some BBSes give it, its
  // directory with a slash at the end. The Linux run has no terminal and
  // standard input at its end, as a door that nobody answers.
  void RunScript(bool dropAsDirectory = false) {
    std::string log;
    if (dos) {
      DosBox machine;
      machine.Mount('C', root.path());
      ASSERT_TRUE(machine.Run(
          {"C:", "CD \\BBS", "CALL C:\\DOORHOP\\NODE1.BAT", "CD > C:\\WHERE.TXT"}, &log))
          << "the script did not end within a minute (a wait for a key?):\n"
          << log;
      // DOS keeps one current directory for every program: the BBS takes
      // its node back where the script ends.
      EXPECT_EQ(ReadWholeFile(root.At("WHERE.TXT")).value_or(""), "C:\\BBS\r\n")
          << "the script must end in the BBS's directory";
      return;
    }
    std::string drop = dropAsDirectory ? root.At("sbbs/node1/") : root.At(DoorFile());
    pid_t child = fork();
    if (child == 0) {
      setsid();
      int in = open("/dev/null", O_RDONLY);
      int out = open(root.At("run.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      if (chdir(root.path().c_str()) != 0) _exit(126);
      std::string script = root.At("srv/bbs/doorhop.sh");
      // As a BBS on a server runs a door: a terminal type DOSBox does not
      // know, and no display; the script must run DOSBox headless itself.
      std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + root.At("home"),
                                              "TERM=ansi-bbs"};
      std::vector<char*> env;
      for (std::string& e : environment) env.push_back(e.data());
      env.push_back(nullptr);
      execle("/usr/bin/timeout", "timeout", "60", "sh", script.c_str(), "1", drop.c_str(),
             static_cast<char*>(nullptr), env.data());
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 124)
        << "the script did not end within a minute:\n"
        << root.ReadFile("run.log");
  }

  // Every command tail the stand-in BBS.COM recorded, by where it was run.
  std::map<std::string, std::string> Started() const {
    std::map<std::string, std::string> started;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
      if (entry.path().filename() == "TAIL.TXT") {
        std::string relative = std::filesystem::relative(entry.path(), root.path()).string();
        started[relative] = root.ReadFile(relative);
      }
    }
    return started;
  }

  bool dos = true;
  ScratchDir root;
};

TEST_P(DoorScriptRun, PassesAListedCallerOnWithTheirCommand) {
  InstallProgram();
  root.WriteFile(DoorFile(), DoorSys("COM1:", "2400", "19200", "ANN CALLER"));
  root.WriteFile(NodeBatchFile(), kEarlier);
  for (bool dropAsDirectory : dos ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
    SCOPED_TRACE(dropAsDirectory ? "the door file's directory given" : "the door file given");
    RunScript(dropAsDirectory);
    std::map<std::string, std::string> expected = {{Drive("WWIV/TAIL.TXT"), kCallerTail}};
    EXPECT_EQ(Started(), expected) << root.ReadFile("run.log");
    std::filesystem::remove(root.At(Drive("WWIV/TAIL.TXT")));
  }
}

TEST_P(DoorScriptRun, AFailingRunStartsNothing) {
  InstallProgram();
  root.WriteFile(NodeBatchFile(), kEarlier);  // and no door file
  RunScript();
  EXPECT_EQ(Started(), (std::map<std::string, std::string>{}));

  // A run that fails with a WWIV.BAT left behind, as when the disk refused
  // to cut it back: only the exit status keeps the script from running it.
  SCOPED_TRACE("a failing run that leaves a WWIV.BAT");
  if (dos) {
    ASSERT_TRUE(CopyDosTool("LEFTOVER.COM", root.At("DOORHOP/DOORHOP.EXE")));
  } else {
    InstallLinuxProgram("#!/bin/sh\nprintf '@echo off\\r\\nBBS.COM /B300 /S300 /O /H /V1\\r\\n' >" +
                        root.At(NodeBatchFile()) + "\nexit 1\n");
  }
  RunScript();
  EXPECT_EQ(Started(), (std::map<std::string, std::string>{}));
}

// Also where doorhop cannot start at all: DOS then leaves the ERRORLEVEL as
// it was (0 here), and a shell says "not found".
TEST_P(DoorScriptRun, WithoutDoorhopAnEarlierCallersBatchFileStartsNothing) {
  root.WriteFile(DoorFile(), DoorSys("COM1:", "2400", "19200", "ANN CALLER"));
  root.WriteFile(NodeBatchFile(), kEarlier);
  RunScript();
  EXPECT_EQ(Started(), (std::map<std::string, std::string>{}));
  if (!dos) {
    // A program in doorhop's place that ends with status 0 and writes
    // nothing, as the DOS one seems to when DOS cannot start it.
    root.WriteFile(NodeBatchFile(), kEarlier);
    InstallLinuxProgram("#!/bin/sh\nexit 0\n");
    RunScript();
    EXPECT_EQ(Started(), (std::map<std::string, std::string>{}));
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, DoorScriptRun, ::testing::ValuesIn(AllScripts(false)),
                         [](const ::testing::TestParamInfo<DoorScript>& param) {
                           return param.param.name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DoorScriptRun);

// The emulator the Windows quick start starts, below C:.
constexpr const char* kWindowsEmulator = "Program Files (x86)/DOSBox-0.74-3/DOSBox.exe";

// The Windows quick start's layout below the scratch directory's C, which
// stands for drive C: (the script's C:\ is made that directory's Windows
// path), with the script in it, and a run of it by wine's cmd.exe as a
// Windows BBS runs it: `doorhop.cmd NODE DROP` from the BBS's directory,
// with standard input at its end. The emulator is the stand-in RECORD.EXE,
// which writes the command line it got to DOSBox.TXT beside itself.
class WindowsDoorScriptRun : public ::testing::TestWithParam<DoorScript> {
 protected:
  void SetUp() override {
    if (std::string missing = WindowsTestsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    for (const char* directory :
         {"C/sbbs/node1", "C/doorhop", "C/dosbox/c/DOORHOP/NODE1", "C/dosbox/c/WWIV/NODE1"}) {
      root.MakeDirectory(directory);
    }
    root.WriteFile("C/dosbox/c/DOORHOP/NODE1/DOORHOP.CFG", Join(kEmulatorConfig, System::kWindows));
    std::string text = GetParam().text;
    std::string emulator = std::string("C:\\") + kWindowsEmulator;
    std::replace(emulator.begin(), emulator.end(), '/', '\\');
    ASSERT_NE(text.find(emulator), std::string::npos) << "the script starts no " << emulator;
    const std::string drive = WindowsPathOf(root.At("C")) + "\\";
    for (std::size_t at = 0; (at = text.find("C:\\", at)) != std::string::npos;
         at += drive.size()) {
      text.replace(at, 3, drive);
    }
    root.WriteFile("C/doorhop/doorhop.cmd", text);
    std::filesystem::create_directories(
        std::filesystem::path(root.At(std::string("C/") + kWindowsEmulator)).parent_path());
    InstallStandIn("RECORD.EXE", std::string("C/") + kWindowsEmulator);
  }

  void InstallStandIn(const char* program, const std::string& at) {
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file(WindowsProgram(program), root.At(at),
                                           std::filesystem::copy_options::overwrite_existing,
                                           error))
        << program << ": " << error.message();
  }
  void InstallProgram(const char* program = "DOORHOP.EXE") {
    InstallStandIn(program, "C/doorhop/DOORHOP.EXE");
  }

  static constexpr const char* kBatchFile = "C/dosbox/c/WWIV/NODE1/WWIV.BAT";
  static constexpr const char* kDoorFile = "C/sbbs/node1/DOOR.SYS";

  // DROP is the door file's path or, as Mystic gives it, its directory
  // with a backslash at the end. What the run printed, for the checks that
  // the programs in it ran.
  std::string RunScript(bool dropAsDirectory = false) {
    ProgramOptions options;
    options.program = "cmd.exe";
    options.arguments = {"/c", WindowsPathOf(root.At("C/doorhop/doorhop.cmd")), "1",
                         dropAsDirectory ? WindowsPathOf(root.At("C/sbbs/node1")) + "\\"
                                         : WindowsPathOf(root.At(kDoorFile))};
    options.workingDirectory = root.At("C/sbbs");
    ProgramResult result = RunProgram(UnderWine(options));
    EXPECT_NE(result.status, 124) << "the script did not end within a minute";
    return result.output;
  }

  // Where the stand-in emulator records its command line.
  static std::string Record() {
    std::string record = std::string("C/") + kWindowsEmulator;
    return record.replace(record.size() - 3, 3, "TXT");
  }
  // The command line the emulator was started with, or "<not started>".
  std::string Started() const {
    return root.Exists(Record()) ? root.ReadFile(Record()) : "<not started>";
  }

  ScratchDir root;
};

TEST_P(WindowsDoorScriptRun, PassesAListedCallerOnWithTheirCommand) {
  InstallProgram();
  root.WriteFile(kDoorFile, DoorSys("COM1:", "2400", "19200", "ANN CALLER"));
  for (bool dropAsDirectory : {false, true}) {
    SCOPED_TRACE(dropAsDirectory ? "the door file's directory given" : "the door file given");
    root.WriteFile(kBatchFile, kEarlier);
    std::string output = RunScript(dropAsDirectory);
    std::string started = Started();
    EXPECT_NE(started.find("MOUNT C " + WindowsPathOf(root.At("C/dosbox/c"))), std::string::npos)
        << started << "\n"
        << output;
    EXPECT_NE(started.find("CALL \\WWIV\\NODE1\\WWIV.BAT"), std::string::npos) << started;
    EXPECT_EQ(root.ReadFile(kBatchFile), Batch(std::string("BBS.COM") + kCallerTail));
    std::filesystem::remove(root.At(Record()));
  }
}

TEST_P(WindowsDoorScriptRun, AFailingRunStartsNothing) {
  InstallProgram();
  root.WriteFile(kBatchFile, kEarlier);  // and no door file
  std::string output = RunScript();
  EXPECT_NE(output.find("Error finding DOOR.SYS"), std::string::npos) << output;
  EXPECT_EQ(Started(), "<not started>");

  // A run that fails with a WWIV.BAT left behind, as when the disk refused
  // to cut it back: only the exit status keeps the script from running it.
  SCOPED_TRACE("a failing run that leaves a WWIV.BAT");
  InstallProgram("LEFTOVER.EXE");
  RunScript();
  EXPECT_EQ(root.ReadFile(kBatchFile), kEarlier) << "LEFTOVER.EXE did not run";
  EXPECT_EQ(Started(), "<not started>");
}

// Also where doorhop cannot start at all (cmd.exe then sets ERRORLEVEL
// 9009), or ends with status 0 and writes nothing.
TEST_P(WindowsDoorScriptRun, WithoutDoorhopAnEarlierCallersBatchFileStartsNothing) {
  root.WriteFile(kDoorFile, DoorSys("COM1:", "2400", "19200", "ANN CALLER"));
  root.WriteFile(kBatchFile, kEarlier);
  RunScript();
  EXPECT_EQ(Started(), "<not started>");
  EXPECT_FALSE(root.Exists(kBatchFile));

  SCOPED_TRACE("a program in doorhop's place that ends with status 0");
  root.WriteFile(kBatchFile, kEarlier);
  InstallProgram("RECORD.EXE");
  RunScript();
  EXPECT_TRUE(root.Exists("C/doorhop/DOORHOP.TXT")) << "the stand-in did not run";
  EXPECT_EQ(Started(), "<not started>");
}

INSTANTIATE_TEST_SUITE_P(Documents, WindowsDoorScriptRun, ::testing::ValuesIn(AllScripts(true)),
                         [](const ::testing::TestParamInfo<DoorScript>& param) {
                           return param.param.name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowsDoorScriptRun);

}  // namespace
}  // namespace doorhop::test
