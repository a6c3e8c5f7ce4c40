// Runs commands many times, as a BBS runs a door (standard input and
// output from and to /dev/null), one after the other in turn, so that a
// change in the machine's load weighs on each alike. Prints a line per
// command, in the order given: the median and the fastest wall time of one
// run in microseconds and the largest peak memory of any run in KiB,
// "median fastest peak". A run that does not end with status 0 stops the
// timing: a command that fails early would look fast.
//
//   spawn_timer RUNS DIRECTORY COMMAND [ARGUMENT...] [-- COMMAND [ARGUMENT...]]...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct Command {
  char** argv;
  std::vector<double> times;
  long peak = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: spawn_timer RUNS DIRECTORY COMMAND [ARGUMENT...]"
                 " [-- COMMAND [ARGUMENT...]]...\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  if (runs < 1 || chdir(argv[2]) != 0) return 2;
  std::vector<Command> commands{{argv + 3}};
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") != 0) continue;
    argv[i] = nullptr;  // ends the command before it
    if (i + 1 == argc) return 2;
    commands.push_back({argv + i + 1});
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int i = 0; i < runs; ++i) {
    for (Command& command : commands) {
      auto start = std::chrono::steady_clock::now();
      pid_t child;
      if (posix_spawn(&child, command.argv[0], &actions, nullptr, command.argv, environ) != 0) {
        std::fprintf(stderr, "spawn_timer: cannot start %s\n", command.argv[0]);
        return 2;
      }
      int status;
      struct rusage usage;
      wait4(child, &status, 0, &usage);
      auto end = std::chrono::steady_clock::now();
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "spawn_timer: %s did not end with status 0\n", command.argv[0]);
        return 2;
      }
      command.times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      command.peak = std::max(command.peak, usage.ru_maxrss);
    }
  }
  for (Command& command : commands) {
    std::sort(command.times.begin(), command.times.end());
    std::printf("%.1f %.1f %ld\n", command.times[command.times.size() / 2], command.times.front(),
                command.peak);
  }
  return 0;
}
