// A piece of a test run in a child process of its own, for what ends the
// process or changes it for good: signal handlers, the new handler.
#ifndef DOORHOP_TESTS_CHILD_PROCESS_H_
#define DOORHOP_TESTS_CHILD_PROCESS_H_

#include <functional>
#include <string>

namespace doorhop::test {

/// How the child ended, and what it said on the way.
struct ChildEnding {
  std::string log;  // what the child wrote with ChildLog
  std::string end;  // "exit status <n>" or "killed by signal <n>"
};

/// Runs `body` in a child process. A body that returns writes `afterBody`
/// to the log and ends the child with status 0.
ChildEnding RunInChild(const std::function<void()>& body, const char* afterBody);

/// Writes to the log of the child process this runs in; async-signal-safe.
void ChildLog(const char* text);

/// How a process ended, from its wait status: "exit status N" or "killed
/// by signal N".
std::string EndOf(int status);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_CHILD_PROCESS_H_
