// The file contract on the Linux host and on the simulated machine: every
// case on each, as a test of its own. After a case, standard output must
// still be empty: no call prints.
#include "platform/contract/file_contract.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>

#include "platform/host/files/host_dos.h"
#include "platform/host/files/unique_fd.h"
#include "platform/shared/dos_path.h"
#include "platform/sim/sim_machine.h"
#include "scratch_dir.h"

namespace doorhop::platform::contract {

// GoogleTest finds this by argument-dependent lookup, which does not search the unnamed namespace
// below. It has to stay in the namespace of FileContractCase.
void PrintTo(const FileContractCase& contractCase, std::ostream* out) { *out << contractCase.name; }

namespace {

// Adds what the test needs beyond the contract: a way to read standard output, so that one test
// body can check it on either machine.
class RunnerMachine : public ContractMachine {
 public:
  virtual std::string StandardOutput() = 0;
};

// Drive C: on a scratch directory. Set-up names are made in lower case, so
// that the cases' DOS names reach them only by matching without regard to
// letter case.
class HostMachine final : public RunnerMachine {
 public:
  HostMachine() {
    // Drive C: and the standard files get separate scratch directories; otherwise "in" and "out"
    // would show up on a drive that must start with nothing on it.
    settings.drives['C'] = scratch.path();
    settings.holdWaitMs = 50;  // nothing else runs that could let a held file go
    // Must come before the open below, which has no O_CREAT and so needs the file to exist.
    standard.WriteFile("in", "");
    standardInput.Reset(open(standard.At("in").c_str(), O_RDONLY | O_CLOEXEC));
    standardOutput.Reset(open(standard.At("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    // The settings take plain descriptor numbers, while the UniqueFd members go on owning them.
    settings.standardInputFd = standardInput.get();
    settings.standardOutputFd = standardOutput.get();
  }

  Dos& dos() override {
    // Built at the first call and not in the constructor, so that ChangeDirectory can still alter
    // the settings before they are handed over.
    if (hostDos == nullptr) hostDos = host::files::NewHostDos(settings);
    return *hostDos;
  }
  MachineTraits traits() override { return {}; }

  bool AddDirectory(std::string_view path) override {
    scratch.MakeDirectory(HostName(path));
    return true;
  }
  bool AddFile(std::string_view path, std::string_view bytes, bool readOnly) override {
    scratch.WriteFile(HostName(path), bytes);
    // The mode changes only after the bytes are written, since a file of mode 0444 could refuse
    // the write. A failed chmod makes the set-up fail.
    return !readOnly || chmod(scratch.At(HostName(path)).c_str(), 0444) == 0;
  }
  bool ChangeDirectory(std::string_view directory) override {
    settings.currentDirectories['C'] = std::string(directory);
    // False once dos() has built the services from the settings, which reports a case that breaks
    // the required order.
    return hostDos == nullptr;
  }
  // Each component is looked up as the host's services would find it.
  std::optional<std::string> FileBytes(std::string_view path) override {
    std::filesystem::path found = scratch.path();
    for (std::string_view rest = path; !rest.empty();) {
      // Takes one component per turn: SUB\A.TXT gives SUB with A.TXT left, then A.TXT with nothing
      // left, which ends the loop.
      std::size_t end = rest.find('\\');
      std::string_view component = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      std::error_code error;
      std::filesystem::path next;
      // With the error argument, a directory that cannot be listed gives an empty range instead of
      // an exception. A path that leads through a plain file thus leaves next empty and ends in
      // nullopt.
      for (const auto& entry : std::filesystem::directory_iterator(found, error)) {
        if (shared::SameDosName(entry.path().filename().string(), component)) next = entry.path();
      }
      if (next.empty()) return std::nullopt;
      found = next;
    }
    // A directory can match the whole path as well, and an empty path stays at the root; neither
    // holds bytes.
    if (!std::filesystem::is_regular_file(found)) return std::nullopt;
    return test::ReadWholeFile(found.string());
  }

  std::string StandardOutput() override { return standard.ReadFile("out"); }

 private:
  // Turns a set-up path into the host's form: SUB\A.TXT becomes sub/a.txt. Only A to Z change,
  // whatever the locale.
  static std::string HostName(std::string_view path) {
    std::string name(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return name;
  }

  test::ScratchDir scratch;
  test::ScratchDir standard;
  host::files::UniqueFd standardInput;
  host::files::UniqueFd standardOutput;
  host::files::HostSettings settings;
  // Declared last and so destroyed first, while the descriptors, settings and scratch directories
  // it was set up with still exist.
  std::unique_ptr<Dos> hostDos;
};

class SimulatedMachine final : public RunnerMachine {
 public:
  Dos& dos() override { return machine.dos; }
  MachineTraits traits() override { return {}; }

  bool AddDirectory(std::string_view path) override {
    machine.dos.AddDirectory(OnC(path));
    return true;
  }
  bool AddFile(std::string_view path, std::string_view bytes, bool readOnly) override {
    machine.dos.AddFile(OnC(path), bytes, readOnly);
    return true;
  }
  bool ChangeDirectory(std::string_view directory) override {
    machine.dos.SetCurrentDirectory('C', directory);
    return true;
  }
  std::optional<std::string> FileBytes(std::string_view path) override {
    return machine.dos.FileBytes(OnC(path));
  }

  bool HasKeyBuffer() override { return true; }
  void TypeKeys(std::span<const KeyWord> keys) override {
    for (KeyWord key : keys) machine.keyboard.Press(key);
  }
  std::vector<KeyWord> TakeKeys() override {
    // Reads until the buffer is empty, so the keys come back in the order they are read and a
    // second call returns none.
    std::vector<KeyWord> keys;
    while (!machine.keyboard.Empty()) keys.push_back(machine.keyboard.ReadKey());
    return keys;
  }

  std::string StandardOutput() override { return machine.dos.StandardOutput(); }

 private:
  // Set-up paths are relative to the root, so SUB\A.TXT becomes C:\SUB\A.TXT and does not depend
  // on the current directory.
  static std::string OnC(std::string_view path) { return "C:\\" + std::string(path); }

  sim::SimMachine machine;
};

struct Machine {
  const char* name;
  // A factory and not a machine, because test parameters are copied and each test needs a machine
  // that no other case has touched.
  std::function<std::unique_ptr<RunnerMachine>()> make;
  friend void PrintTo(const Machine& machine, std::ostream* out) { *out << machine.name; }
};

// The tuple's order, machine then case, must match the arguments of Combine and the unpacking in
// the test.
class FileContract : public ::testing::TestWithParam<std::tuple<Machine, FileContractCase>> {};

TEST_P(FileContract, Holds) {
  const auto& [kind, contractCase] = GetParam();
  std::unique_ptr<RunnerMachine> machine = kind.make();
  Checks checks;
  contractCase.run(*machine, checks);
  // ADD_FAILURE does not end the test, so every failed check is listed and the output check still
  // runs.
  for (const std::string& what : checks.failed()) ADD_FAILURE() << what;
  EXPECT_EQ(machine->StandardOutput(), "") << "a call printed";
  // Stands last because GTEST_SKIP returns from the test; placed earlier, it would pass over the
  // checks above.
  if (!checks.skippedBecause().empty()) GTEST_SKIP() << checks.skippedBecause();
}

INSTANTIATE_TEST_SUITE_P(
    HostAndSimulatedMachine, FileContract,
    ::testing::Combine(
        ::testing::Values(Machine{"Host", [] { return std::make_unique<HostMachine>(); }},
                          Machine{"Sim", [] { return std::make_unique<SimulatedMachine>(); }}),
        ::testing::ValuesIn(FileContractCases().begin(), FileContractCases().end())),
    [](const ::testing::TestParamInfo<std::tuple<Machine, FileContractCase>>& param) {
      // The machine's name in front keeps test names unique, as each case appears once under Host_
      // and once under Sim_.
      return std::string(std::get<0>(param.param).name) + "_" +
             std::string(std::get<1>(param.param).name);
    });

// The report of a case run in a program of its own, as the DOS probe runs
// it, read back.
TEST(FileContractReport, ReadsBackWhatItSays) {
  SimulatedMachine machine;
  // The odd capitals show that the lookup ignores letter case: an unmatched name would come back
  // as a failed check.
  ReadReport read = ReadFileContractReport(RunFileContractCase("disKfilesarenodevices", machine));
  EXPECT_TRUE(read.whole);
  EXPECT_TRUE(read.failed.empty());
  // The machine can be used again here, since an unknown name runs no case on it.
  read = ReadFileContractReport(RunFileContractCase("NoSuchCase", machine));
  EXPECT_TRUE(read.whole);
  EXPECT_EQ(read.failed, std::vector<std::string>{"no case NoSuchCase"});
  EXPECT_FALSE(ReadFileContractReport("failed: a\r\n").whole);  // ended before "done"
  // A done line is not enough by itself: here a foreign line follows it, and in the next check one
  // comes before it.
  EXPECT_FALSE(ReadFileContractReport("done\r\nprinted\r\n").whole);
  EXPECT_FALSE(ReadFileContractReport("printed\r\ndone\r\n").whole);
}

}  // namespace
}  // namespace doorhop::platform::contract
