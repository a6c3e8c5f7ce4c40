// Running the built program as a process, with standard output and
// standard error to files and standard input from given bytes.
#ifndef DOORHOP_TESTS_PROGRAM_RUN_H_
#define DOORHOP_TESTS_PROGRAM_RUN_H_

#include <map>
#include <string>
#include <vector>

namespace doorhop::test {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
  std::string errors;
};

struct ProgramOptions {
  /// The program to run; the Linux build when empty.
  std::string program;
  std::string workingDirectory;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;  // added to a clean one
  std::string standardInput;                       // bytes; empty means /dev/null
  /// Standard input and output as disk files (the input's bytes, then
  /// what was printed), not /dev/null and a pipe; standard error goes to
  /// the pipe still.
  bool diskFiles = false;
  long fileSizeLimit = -1;  // bytes; -1 for none
  /// A command that runs the program, such as a tracer: its full path
  /// first; the program's path and arguments follow it.
  std::vector<std::string> runner;
  /// Standard descriptors (0 to 2) left closed, as a careless parent may
  /// leave them.
  std::vector<int> closedDescriptors;
};

ProgramResult RunProgram(const ProgramOptions& options);

/// Starts the program without waiting for it, with standard input from
/// /dev/null and standard output and error to /dev/null; FinishProgram
/// waits for it and gives its exit status (-1 when it did not exit).
int StartProgram(const ProgramOptions& options);
int FinishProgram(int process);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_PROGRAM_RUN_H_
