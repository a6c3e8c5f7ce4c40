// A failure sink for tests of the text input and output code on its own:
// a failure comes back to the test as an exception.
#ifndef DOORHOP_TESTS_FAILURE_CATCHER_H_
#define DOORHOP_TESTS_FAILURE_CATCHER_H_

#include <memory>
#include <string>

#include "platform/sim/sim_machine.h"
#include "textio/program.h"

namespace doorhop::test {

struct Failed {
  std::string what;
};

class FailureCatcher final : public textio::FailureSink {
 public:
  [[noreturn]] void RaiseFailure(std::string_view what) override {
    throw Failed{std::string(what)};
  }
};

/// A simulated machine with these line ends and a Program on it whose
/// failures throw Failed.
struct ProgramOnSim {
  explicit ProgramOnSim(platform::LineEnds lineEnds = platform::LineEnds::kCr) {
    machine.lineEnds = lineEnds;
    program = std::make_unique<textio::Program>(machine.platform());
    program->SetFailureSink(&catcher);
  }
  platform::sim::SimMachine machine;
  FailureCatcher catcher;
  std::unique_ptr<textio::Program> program;
};

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_FAILURE_CATCHER_H_
