// Completing any byte string as a file name: the answer is a completed
// path that keeps the DOS rules, fits in 129 bytes and ends in a separator
// only where the path does (or is the root), a device, or an error;
// nothing is ever opened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/shared/dos_path.h"
#include "platform/sim/sim_machine.h"
#include "textio/file_names.h"

namespace {

// A completed component: a name part of one to eight bytes, then perhaps a
// dot and at most three bytes; none of them forbidden or a small letter.
bool ValidComponent(std::string_view component) {
  using doorhop::platform::shared::IsForbiddenInName;
  using doorhop::platform::shared::UpperDosChar;
  if (component.empty()) return true;  // two separators in a row stay
  std::size_t dot = component.find('.');
  std::string_view name = component.substr(0, dot);
  if (name.empty() || name.size() > 8) return false;
  if (dot != std::string_view::npos) {
    std::string_view extension = component.substr(dot + 1);
    if (extension.size() > 3 || extension.find('.') != std::string_view::npos) return false;
  }
  for (char c : component) {
    if (IsForbiddenInName(static_cast<unsigned char>(c)) || UpperDosChar(c) != c) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop;
  static platform::sim::SimMachine* machine = [] {
    auto* m = new platform::sim::SimMachine();
    m->dos.SetCurrentDirectory('C', "BBS\\DOOR");
    m->dos.SetCurrentDirectory('D', "");
    return m;
  }();
  std::string path(reinterpret_cast<const char*>(data), size);
  textio::CompletedPath completed = textio::CompletePath(machine->dos, path);
  if (completed.kind == textio::CompletedPath::Kind::kPath) {
    std::string_view p = completed.path;
    if (p.size() > textio::kMaxCompletedPath || p.size() < 3) std::abort();
    if (p[0] < 'A' || p[0] > 'Z' || p[1] != ':' || !platform::shared::IsDosSeparator(p[2]))
      std::abort();
    std::size_t start = 3;
    while (start <= p.size()) {
      std::size_t end = start;
      while (end < p.size() && !platform::shared::IsDosSeparator(p[end])) ++end;
      std::string_view component(p.data() + start, end - start);
      if (component == "." || component == ".." || !ValidComponent(component)) std::abort();
      start = end + 1;
    }
    // A separator after the last component only where the path ends in one.
    if (p.size() > 3 && platform::shared::IsDosSeparator(p.back()) &&
        !platform::shared::IsDosSeparator(path.back())) {
      std::abort();
    }
  }
  if (!machine->dos.CallsOf(platform::sim::Op::kOpen).empty()) std::abort();
  return 0;
}
