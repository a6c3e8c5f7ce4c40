// The table of whole runs (tests/end_to_end_cases.h) on the Linux program,
// its drives mapped onto scratch directories.
#include <gtest/gtest.h>

#include "end_to_end_cases.h"
#include "program_run.h"

namespace doorhop::test {
namespace {

class EndToEnd : public ::testing::TestWithParam<EndToEndCase> {};

// Each row of the table gets its own pair of drives, so runs share no files, and the row's onDos
// outcome plays no part here.
TEST_P(EndToEnd, OnLinux) {
  const EndToEndCase& c = GetParam();
  CaseTree tree(c);
  ProgramOptions options;
  options.workingDirectory = tree.StartDirectory(c);
  options.environment = {{"DOORHOP_DRIVE_C", tree.Drive('C').path()},
                         {"DOORHOP_DRIVE_D", tree.Drive('D').path()}};
  options.standardInput = c.input;
  ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.output, c.expected.output);
  EXPECT_EQ(result.status, c.expected.status);
  // Optionals are compared: an expected nullopt passes only when the run left no batch file, and
  // an empty file does not count as none.
  EXPECT_EQ(tree.Read(c.batchFile), c.expected.batch);
  EXPECT_EQ(result.errors, "");
}

// The fourth argument names each instance; googletest needs these names to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(EndToEndCases()),
                         [](const ::testing::TestParamInfo<EndToEndCase>& param) {
                           return CaseTestName(param.param);
                         });

}  // namespace
}  // namespace doorhop::test
