/*
 * Fills one set of records step by step, the configuration first, then the door file, then the
 * command, and writes the batch file last, so a failure on the way leaves an earlier one as it
 * was.
 */
#include "bridge/run_sequence.h"

#include "bridge/banner.h"
#include "bridge/bridge_config.h"
#include "bridge/door_file.h"
#include "bridge/failure_path.h"
#include "bridge/launch_command.h"
#include "bridge/records.h"
#include "textio/console.h"
#include "textio/program.h"

namespace doorhop::bridge {

using namespace std::string_view_literals;

void RunBridge(platform::Platform platform) {
  textio::Program program(platform);
  textio::Console console(program);
  FailurePaths failures(console, program);
  program.SetFailureSink(&failures);

  BridgeConfig config;
  DoorInfo door;
  LaunchCommand command;

  PrintBanner(console);
  config.fastLogon.nextSlot = 1;

  failures.SetFailurePath(FailurePath::ConfigTrap);
  ReadBridgeConfig(program, console, config);

  // Stays set to the end, so a refused command or a batch file that cannot be written takes this
  // path too.
  failures.SetFailurePath(FailurePath::DoorTrap);
  ReadDoorPort(program, config, door);

  // The whole text must match; the local branch skips ReadDoorInfo.
  if (door.port == "COM0:"sv) {
    command = BuildLocalCommand();
  } else {
    ReadDoorInfo(program, console, config, door);
    command = BuildRemoteCommand(program, config.fastLogon, door);
  }
  WriteBatchFile(program, config.wwivDirectory, command);
  program.End(textio::ExitStatus::kSuccess);
}

}  // namespace doorhop::bridge
