#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace doorhop::test {
namespace {

// The write end of the pipe to the test, in the child; a signal handler
// can reach nothing else.
int logFd = -1;

}  // namespace

void ChildLog(const char* text) { (void)!write(logFd, text, std::strlen(text)); }

ChildEnding RunInChild(const std::function<void()>& body, const char* afterBody) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    logFd = pipeFds[1];
    body();
    ChildLog(afterBody);
    _exit(0);
  }
  close(pipeFds[1]);
  ChildEnding ending;
  char chunk[256];
  ssize_t n;
  while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
    ending.log.append(chunk, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ending.end = EndOf(status);
  return ending;
}

std::string EndOf(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

}  // namespace doorhop::test
