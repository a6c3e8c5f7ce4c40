// Running the built program as a process, with standard output and
// standard error to files and standard input from given bytes.
#ifndef DOORHOP_TESTS_PROGRAM_RUN_H_
#define DOORHOP_TESTS_PROGRAM_RUN_H_

#include <map>
#include <string>
#include <vector>

namespace doorhop::testing {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
  std::string errors;
};

struct ProgramOptions {
  std::string workingDirectory;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;  // added to a clean one
  std::string standardInput;                       // bytes; empty means /dev/null
  long fileSizeLimit = -1;                         // bytes; -1 for none
};

ProgramResult RunProgram(const ProgramOptions& options);

}  // namespace doorhop::testing

#endif  // DOORHOP_TESTS_PROGRAM_RUN_H_
