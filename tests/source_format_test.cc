// The sources keep the layout of .clang-format, so that no change has to
// argue about it. The files are git's list of the checkout, or, outside a
// git checkout (a release tarball), every C++ file of the source folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dos_machine.h"

namespace doorhop::test {
namespace {

std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    pclose(pipe);
  }
  return output;
}

TEST(SourceFormat, EveryFileFollowsClangFormat) {
  if (!Installed("clang-format"))
    GTEST_SKIP() << "clang-format is not installed (Debian: clang-format)";
  const std::string top = DOORHOP_SOURCE_DIR;
  std::string list = "git -C '" + top + "' ls-files -z -- '*.cc' '*.h' 2>/dev/null";
  if (CommandOutput(list).empty()) {
    list =
        "cd '" + top + "' && find src tests fuzz bench -name '*.cc' -print0 -o -name '*.h' -print0";
  }
  const std::string report =
      CommandOutput("cd '" + top + "' && " + list + " | xargs -0 clang-format --dry-run 2>&1");
  EXPECT_EQ(report, "") << "run clang-format -i on the files named above";
}

}  // namespace
}  // namespace doorhop::test
