// The whole program on a simulated machine with a small BBS tree: the
// configuration in C:\BBS (the current directory), the door file in
// C:\BBS\DOOR, WWIV in C:\WWIV.
#ifndef DOORHOP_TESTS_BRIDGE_FIXTURE_H_
#define DOORHOP_TESTS_BRIDGE_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "sim_run.h"

namespace doorhop::test {

inline constexpr const char* kConfigPath = "C:\\BBS\\DOORHOP.CFG";
inline constexpr const char* kDoorPath = "C:\\BBS\\DOOR\\DOOR.SYS";
inline constexpr const char* kBatchPath = "C:\\WWIV\\WWIV.BAT";

struct BridgeRun {
  BridgeRun() {
    machine.dos.SetCurrentDirectory('C', "BBS");
    machine.dos.AddDirectory("C:\\BBS\\DOOR");
    machine.dos.AddDirectory("C:\\WWIV");
    machine.dos.SetStandardInputRedirected("k");  // one key for a failure path's wait
  }

  // A configuration with both flags as given and these pairs.
  void Config(std::string_view list, std::string_view notice,
              std::initializer_list<std::string_view> pairs = {}) {
    std::string bytes = CrLfLines({kDoorPath, "C:\\WWIV", list, notice});
    for (std::string_view pair : pairs) bytes.append(pair).append("\r\n");
    machine.dos.AddFile(kConfigPath, bytes);
  }
  void ConfigBytes(std::string_view bytes) { machine.dos.AddFile(kConfigPath, bytes); }
  void Door(std::string_view bytes) { machine.dos.AddFile(kDoorPath, bytes); }
  void RemoteCaller(std::string_view name, std::string_view rate = "2400") {
    Door(DoorSys("COM1:", rate, "19200", name));
  }

  // Runs the program; checks that it kept the rules for its files.
  SimRunEnd Run() {
    SimRunEnd end = RunOnSim(machine);
    EXPECT_TRUE(machine.Violations().empty())
        << "first violation: " << machine.Violations().front();
    if (!end.waitedForever) {
      EXPECT_TRUE(machine.dos.breakChecking) << "break checking was not set back";
    }
    return end;
  }

  // What the run printed after the banner.
  std::string Printed() {
    const std::string& out = machine.dos.StandardOutput();
    std::string banner = BannerBytes();
    EXPECT_EQ(out.substr(0, banner.size()), banner);
    return out.size() >= banner.size() ? out.substr(banner.size()) : out;
  }
  std::string Batch() { return machine.dos.FileBytes(kBatchPath).value_or("<none>"); }

  platform::sim::SimMachine machine;
};

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_BRIDGE_FIXTURE_H_
