// make install: the Linux program and its manual page under PREFIX.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "scratch_dir.h"

namespace doorhop::testing {
namespace {

// Runs the command through the shell and collects its standard output until the pipe ends. The
// command's exit status is dropped, and a pipe that can't be opened gives an empty string.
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

TEST(Install, PutsTheProgramAndItsManualPageUnderThePrefix) {
  ScratchDir prefix;
  std::string command = "make --no-print-directory -C " DOORHOP_SOURCE_DIR
                        " install-files DOORHOP_PROGRAM=" DOORHOP_BINARY " PREFIX=" +
                        prefix.path() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  struct stat info;
  ASSERT_EQ(stat(prefix.At("bin/doorhop").c_str(), &info), 0);
  // The mask drops the file-type bits that stat puts in the same field, leaving the permissions
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_EQ(prefix.ReadFile("bin/doorhop"), Capture("cat " DOORHOP_BINARY));
  std::string page = prefix.At("share/man/man1/doorhop.1");
  ASSERT_TRUE(prefix.Exists("share/man/man1/doorhop.1"));
  // Skipping returns from the test, so the checks on the installed files come first and still
  // count on a machine without groff.
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  // The page renders without a warning, with the sections a reader looks for.
  EXPECT_EQ(Capture("groff -man -Tutf8 -ww -z " + page + " 2>&1"), "");
  // The -P options keep the terminal driver from using overstrikes and escapes for bold and
  // underlined text. With them a heading such as NAME would not be found as plain adjacent
  // letters.
  std::string text = Capture("groff -man -Tascii -P-cbou " + page + " 2>/dev/null");
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "ENVIRONMENT",
                              "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_NE(text.find(section), std::string::npos) << section;
  }
}

}  // namespace
}  // namespace doorhop::testing
