// The built program on a pseudo-terminal, as a caller of the BBS reaches it:
// what the caller's terminal does and answers is outside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "pty_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::testing {
namespace {

class PtyTest : public ::testing::Test {
 protected:
  // The program with no configuration: it shows the configuration's failure
  // message and waits for a key.
  PtyOptions Options(std::map<std::string, std::string> environment = {}) {
    return PtyOptions{dir.path(), std::move(environment)};
  }
  ScratchDir dir;
};

// Keys are decoded by the program's own tables: the wait for a key reads no
// terminal description, which a damaged or hostile one could hang or crash.
TEST_F(PtyTest, TheKeyWaitReadsNoTerminalDescription) {
  // A description that would never finish to be read.
  dir.MakeDirectory("terminfo/d");
  ASSERT_EQ(mkfifo(dir.At("terminfo/d/doorhop-test").c_str(), 0600), 0);
  PtyProgram program(Options({{"TERM", "doorhop-test"}, {"TERMINFO", dir.At("terminfo")}}));
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[1;1R");
  ASSERT_TRUE(program.WaitFor("Please read the DOCS"));
  program.Type("\x1bOP");  // F1
  std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value()) << "still waiting for a key";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
}

}  // namespace
}  // namespace doorhop::testing
