// The releases. For DOS and for Windows (make dist), the files as BBS files
// must be: the manual text of at most 79 columns, the archive's
// description at most 10 lines of 45 columns naming the system it is for,
// both with CR LF line ends, and each archive holding just its four files.
// For Linux (make install), the program and its manual page under PREFIX,
// and nothing left there after make uninstall.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "build_outputs.h"
#include "dos_machine.h"
#include "scratch_dir.h"
#include "wine_machine.h"

namespace doorhop::test {
namespace {

std::string ReadSourceFile(const std::string& relative) {
  return ReadWholeFile(DOORHOP_SOURCE_DIR "/" + relative).value_or("");
}

// The lines of DOS text, each without its CR LF; a lone CR or LF, or a
// last line without its end, is reported in `*problem`.
std::vector<std::string> DosLines(const std::string& text, std::string* problem) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      *problem = "a last line without CR LF";
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) {
      *problem = "a lone CR or LF in line " + std::to_string(lines.size() + 1);
    }
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Code page 437 text: no control bytes but the line ends, and nothing that
// reads as UTF-8 beyond ASCII (text written in another code page by mistake).
void ExpectCodePage437(const std::string& line, std::size_t number) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto b = static_cast<unsigned char>(line[i]);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "a control byte in line " << number;
    if (b >= 0xC2 && b <= 0xF4 && i + 1 < line.size()) {
      auto next = static_cast<unsigned char>(line[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "UTF-8 in line " << number;
    }
  }
}

void ExpectDosText(const std::string& text, std::size_t mostLines, std::size_t mostColumns) {
  ASSERT_FALSE(text.empty());
  std::string problem;
  std::vector<std::string> lines = DosLines(text, &problem);
  EXPECT_EQ(problem, "");
  EXPECT_LE(lines.size(), mostLines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), mostColumns) << "line " << i + 1 << ": " << lines[i];
    ExpectCodePage437(lines[i], i + 1);
  }
}

// A release archive and what goes into it, from the source tree but for
// the program.
struct Release {
  const char* system;   // as its description names it
  const char* archive;  // where make dist puts it
  const char* missing;  // why the build could not make it ("" when it could)
  std::string program;  // the DOORHOP.EXE it holds
  const char* manual;   // the manual in the source tree, and its name in the archive
  const char* manualName;
  const char* description;
};

void PrintTo(const Release& release, std::ostream* out) { *out << release.system; }

std::vector<Release> Releases() {
  return {{"DOS", build::kDosArchive, build::kDosMissing, DosProgram(), "dist/DOORHOP.DOC",
           "DOORHOP.DOC", "dist/FILE_ID.DIZ"},
          {"Windows", build::kWindowsArchive, build::kWindowsMissing, WindowsProgram("DOORHOP.EXE"),
           "dist/windows/DOORHOP.TXT", "DOORHOP.TXT", "dist/windows/FILE_ID.DIZ"}};
}

TEST(Release, TheManualsAreTextOfAtMost79Columns) {
  for (const Release& release : Releases()) {
    SCOPED_TRACE(release.manual);
    ExpectDosText(ReadSourceFile(release.manual), SIZE_MAX, 79);
  }
}

TEST(Release, TheDescriptionsAreAtMostTenLinesOf45ColumnsAndNameTheirSystem) {
  for (const Release& release : Releases()) {
    SCOPED_TRACE(release.description);
    std::string text = ReadSourceFile(release.description);
    ExpectDosText(text, 10, 45);
    EXPECT_NE(text.find(release.system), std::string::npos) << "no \"" << release.system << "\"";
  }
}

std::string Capture(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

class ReleaseArchive : public ::testing::TestWithParam<Release> {};

TEST_P(ReleaseArchive, HoldsTheProgramTheSampleTheManualAndTheDescription) {
  const Release& release = GetParam();
  if (*release.missing) GTEST_SKIP() << "no " << release.system << " build: " << release.missing;
  if (!Installed("zip")) GTEST_SKIP() << "zip is not installed (Debian: zip): no release archive";
  if (!Installed("unzip")) GTEST_SKIP() << "unzip is not installed (Debian: unzip)";
  const std::string archive = release.archive;
  ASSERT_TRUE(std::ifstream(archive).good()) << archive;
  EXPECT_EQ(Capture("unzip -Z1 " + archive),
            std::string("DOORHOP.EXE\nDOORHOP.CFG\n") + release.manualName + "\nFILE_ID.DIZ\n");
  EXPECT_EQ(Capture("unzip -p " + archive + " DOORHOP.EXE"),
            ReadWholeFile(release.program).value_or(""));
  EXPECT_EQ(Capture("unzip -p " + archive + " DOORHOP.CFG"),
            ReadSourceFile("examples/bbs/DOORHOP.CFG"));
  EXPECT_EQ(Capture("unzip -p " + archive + " " + release.manualName),
            ReadSourceFile(release.manual));
  EXPECT_EQ(Capture("unzip -p " + archive + " FILE_ID.DIZ"), ReadSourceFile(release.description));
}

INSTANTIATE_TEST_SUITE_P(DosAndWindows, ReleaseArchive, ::testing::ValuesIn(Releases()),
                         [](const ::testing::TestParamInfo<Release>& param) {
                           return std::string(param.param.system);
                         });

// The regular files below `directory`, relative to it, in order.
std::vector<std::string> FilesBelow(const std::string& directory) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(directory));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs cmake with `arguments` and DESTDIR `root`, as make install and make
// uninstall do.
int CmakeWithDestdir(const std::string& root, const std::string& arguments) {
  std::string command =
      "DESTDIR=" + root + " " + build::kCmake + " " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(Install, PutsTheProgramAndItsManualPageUnderThePrefixAndUninstallRemovesThem) {
  ScratchDir root;
  const std::string prefix = "/opt/doorhop";
  const std::string directory = build::kDirectory;
  ASSERT_EQ(CmakeWithDestdir(root.path(), "--install " + directory + " --prefix " + prefix), 0);
  const std::string program = prefix.substr(1) + "/" + build::kInstalledProgram;
  const std::string page = prefix.substr(1) + "/" + build::kInstalledPage;
  EXPECT_EQ(FilesBelow(root.path()), (std::vector<std::string>{program, page}));
  struct stat info;
  ASSERT_EQ(stat(root.At(program).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_EQ(root.ReadFile(program), ReadWholeFile(DOORHOP_BINARY).value_or(""));
  EXPECT_EQ(root.ReadFile(page), ReadSourceFile("doc/doorhop.1"));

  ASSERT_EQ(
      CmakeWithDestdir(root.path(), "-DPREFIX=" + prefix + " -P " + directory + "/uninstall.cmake"),
      0);
  EXPECT_EQ(FilesBelow(root.path()), std::vector<std::string>{});
}

TEST(ManualPage, RendersWithTheSectionsAReaderLooksFor) {
  if (!Installed("groff")) GTEST_SKIP() << "groff is not installed (Debian: groff)";
  const std::string page = DOORHOP_SOURCE_DIR "/doc/doorhop.1";
  EXPECT_EQ(Capture("groff -man -Tutf8 -ww -z " + page + " 2>&1"), "");
  std::string text = Capture("groff -man -Tascii -P-cbou " + page + " 2>/dev/null");
  for (const char* section :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "ENVIRONMENT", "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_NE(text.find(section), std::string::npos) << section;
  }
}

}  // namespace
}  // namespace doorhop::test
