#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "scratch_dir.h"

namespace doorhop::test {
namespace {

// Reads both pipes to their ends; a pipe of -1 is none.
void Drain(int outFd, int errFd, std::string* out, std::string* err) {
  struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {out, err};
  int open = (outFd >= 0 ? 1 : 0) + (errFd >= 0 ? 1 : 0);
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// In the child: the working directory, the limit, then the program.
[[noreturn]] void Exec(const ProgramOptions& options) {
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  if (options.fileSizeLimit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<std::string> argv = options.runner;
  argv.push_back(options.program.empty() ? DOORHOP_BINARY : options.program);
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp = {"PATH=/usr/bin:/bin"};
  for (const auto& [name, value] : options.environment) envp.push_back(name + "=" + value);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> env;
  for (std::string& e : envp) env.push_back(e.data());
  env.push_back(nullptr);
  execve(args[0], args.data(), env.data());
  _exit(127);
}

// In the child: no controlling terminal, as when a BBS runs the door; the
// standard handles from `in`, `out` and `err`, and nothing else of the
// test's left open; then the program.
[[noreturn]] void ExecWithHandles(const ProgramOptions& options, int in, int out, int err,
                                  std::initializer_list<int> others) {
  setsid();
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (int fd : {in, out, err}) {
    if (fd > 2) close(fd);
  }
  for (int fd : others) {
    if (fd > 2) close(fd);
  }
  for (int fd : options.closedDescriptors) close(fd);
  Exec(options);
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int StartProgram(const ProgramOptions& options) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    ExecWithHandles(options, null, null, null, {});
  }
  return child;
}

int FinishProgram(int process) { return ExitStatusOf(process); }

ProgramResult RunProgram(const ProgramOptions& options) {
  ScratchDir io;
  bool inputFile = options.diskFiles || !options.standardInput.empty();
  std::string in = inputFile ? io.At("stdin") : "/dev/null";
  if (inputFile) io.WriteFile("stdin", options.standardInput);
  // Pipes, unless disk files are asked for: a file-size limit given to
  // the program must not reach what it prints.
  int outPipe[2] = {-1, -1};
  int errPipe[2];
  if (pipe(errPipe) != 0) return {};
  if (options.diskFiles) {
    outPipe[1] = open(io.At("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else if (pipe(outPipe) != 0) {
    return {};
  }

  pid_t child = fork();
  if (child == 0) {
    ExecWithHandles(options, open(in.c_str(), O_RDONLY), outPipe[1], errPipe[1],
                    {outPipe[0], errPipe[0]});
  }
  close(outPipe[1]);
  close(errPipe[1]);
  ProgramResult result;
  Drain(outPipe[0], errPipe[0], &result.output, &result.errors);
  result.status = ExitStatusOf(child);
  if (options.diskFiles) result.output = io.ReadFile("stdout");
  return result;
}

}  // namespace doorhop::test
