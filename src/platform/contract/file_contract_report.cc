/*
 * Runs one case found by name and turns its checks into a report of text lines, and parses such a
 * report back into its parts. Writer and reader share the prefixes and the line end below, so a
 * change to one of them changes both directions. The closing done line lets the reader tell a
 * finished run from one that was cut short.
 */
#include "platform/contract/file_contract.h"

namespace doorhop::platform::contract {
namespace {

constexpr std::string_view kFailed = "failed: ";
constexpr std::string_view kSkipped = "skipped: ";
constexpr std::string_view kDone = "done";
constexpr std::string_view kLineEnd = "\r\n";

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool Checks::That(bool ok, const char* what) {
  if (!ok) Failed(what);
  return ok;
}

std::string RunFileContractCase(std::string_view name, ContractMachine& machine) {
  Checks checks;
  const FileContractCase* found = nullptr;
  for (const FileContractCase& contractCase : FileContractCases()) {
    if (SameName(contractCase.name, name)) found = &contractCase;
  }
  if (found != nullptr) {
    found->run(machine, checks);
  } else {
    // An unknown name becomes a failed check, so its report still ends in done and reads back as
    // whole.
    checks.Failed("no case " + std::string(name));
  }
  std::string report;
  for (const std::string& what : checks.failed()) {
    report.append(kFailed).append(what).append(kLineEnd);
  }
  if (!checks.skippedBecause().empty()) {
    report.append(kSkipped).append(checks.skippedBecause()).append(kLineEnd);
  }
  report.append(kDone).append(kLineEnd);
  return report;
}

ReadReport ReadFileContractReport(std::string_view report) {
  ReadReport read;
  bool clean = true;
  bool done = false;
  while (!report.empty()) {
    std::size_t end = report.find(kLineEnd);
    std::string_view line = report.substr(0, end);
    // With no line end left, the rest counts as the last line. Otherwise 2 skips the CR LF.
    report = end == std::string_view::npos ? std::string_view() : report.substr(end + 2);
    if (done) {
      // Anything after done, even an empty line, means that something else wrote to the output.
      clean = false;
    } else if (line == kDone) {
      done = true;
    } else if (line.substr(0, kFailed.size()) == kFailed) {
      read.failed.emplace_back(line.substr(kFailed.size()));
    } else if (line.substr(0, kSkipped.size()) == kSkipped) {
      read.skippedBecause = line.substr(kSkipped.size());
    } else {
      clean = false;
    }
  }
  read.whole = clean && done;
  return read;
}

}  // namespace doorhop::platform::contract
