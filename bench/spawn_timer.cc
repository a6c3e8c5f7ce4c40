// Runs a command many times, as a BBS runs a door (standard input and
// output from and to /dev/null), and prints the median and the fastest
// wall time of one run in microseconds and the largest peak memory of any
// run in KiB: "median fastest peak".
//
//   spawn_timer RUNS DIRECTORY COMMAND [ARGUMENT...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: spawn_timer RUNS DIRECTORY COMMAND [ARGUMENT...]\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  if (chdir(argv[2]) != 0) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<double> times;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pid_t child;
    if (posix_spawn(&child, argv[3], &actions, nullptr, argv + 3, environ) != 0) return 2;
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    peak = std::max(peak, usage.ru_maxrss);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f %.1f %ld\n", times[times.size() / 2], times.front(), peak);
  return 0;
}
