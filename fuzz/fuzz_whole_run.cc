// The whole program on the simulated machine with any DOORHOP.CFG, any
// DOOR.SYS and any redirected standard input, and memory that may run out.
// It ends with status 0 only when it wrote WWIV.BAT, as exactly two lines,
// and never once its memory was refused; with status 1 otherwise, leaving
// WWIV.BAT as it was or empty, never half-written.
//
// Input: two bytes of the configuration's length, two of the door file's,
// one byte that refuses the memory from that request on (0: never), then
// the configuration, the door file and standard input.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop;
  if (size < 5) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  std::size_t configLength = std::min<std::size_t>(rest.size(), data[0] | data[1] << 8);
  std::string_view config = rest.substr(0, configLength);
  rest.remove_prefix(configLength);
  std::size_t doorLength = std::min<std::size_t>(rest.size(), data[2] | data[3] << 8);
  std::string_view door = rest.substr(0, doorLength);
  std::string_view input = rest.substr(doorLength);

  constexpr std::string_view kOld = "@echo off\r\nBBS.COM /B1 /S1 /O /H /V1\r\n";
  platform::sim::SimMachine machine;
  machine.dos.SetCurrentDirectory('C', "BBS");
  machine.dos.AddFile("C:\\BBS\\DOORHOP.CFG", config);
  machine.dos.AddFile("C:\\BBS\\DOOR.SYS", door);
  machine.dos.AddFile("C:\\WWIV\\WWIV.BAT", kOld);
  machine.dos.SetStandardInputRedirected(input);
  const platform::sim::Fault& memoryRefused =
      machine.dos.AddFault({.op = platform::sim::Op::kMemory,
                            .nth = data[4] == 0 ? INT_MAX : data[4],
                            .persistent = true});
  test::SimRunEnd end = test::RunOnSim(machine);

  if (end.waitedForever) std::abort();
  if (!machine.Violations().empty()) std::abort();
  if (!machine.dos.breakChecking) std::abort();
  // Whether the run wrote a batch file, wherever the configuration put it.
  bool wroteBatch = false;
  for (const platform::sim::Call& call : machine.dos.Calls()) {
    if (call.op == platform::sim::Op::kWrite && call.path != "<stdout>" && call.size > 0)
      wroteBatch = true;
  }
  if (end.status == 0) {
    if (!wroteBatch || memoryRefused.fired != 0) std::abort();
  } else if (end.status == 1) {
    std::string batch = machine.dos.FileBytes("C:\\WWIV\\WWIV.BAT").value_or("");
    if (batch != kOld && !batch.empty()) std::abort();
  } else {
    std::abort();
  }
  // C:\WWIV\WWIV.BAT now holds the old lines, nothing, or the two lines of
  // one launch command.
  std::string batch = machine.dos.FileBytes("C:\\WWIV\\WWIV.BAT").value_or("");
  if (batch != kOld && !batch.empty()) {
    constexpr std::string_view kFirst = "@echo off\r\n";
    if (batch.compare(0, kFirst.size(), kFirst) != 0) std::abort();
    std::string_view command = std::string_view(batch).substr(kFirst.size());
    if (command.size() < 2 || command.substr(command.size() - 2) != "\r\n") std::abort();
    command.remove_suffix(2);
    if (command.find_first_of("\r\n|<>&^%") != std::string_view::npos) std::abort();
    if (command.compare(0, 8, "BBS.COM ") != 0) std::abort();
  }
  return 0;
}
