#include "platform/host/terminfo_keys.h"

#include <cstdio>

// Last: the terminfo header defines many short macros.
#include <curses.h>
#include <term.h>

namespace doorhop::platform::host {
namespace {

struct Capability {
  const char* name;
  KeyWord key;
};

// Shift, Ctrl and Alt with F1 to F12 follow the numbering that ncurses
// gives the xterm-like terminals: kf13 is Shift-F1, kf25 Ctrl-F1, kf49
// Alt-F1.
constexpr Capability kCapabilities[] = {
    {"kcuu1", 0x48E0}, {"kcud1", 0x50E0}, {"kcuf1", 0x4DE0}, {"kcub1", 0x4BE0},
    {"khome", 0x47E0}, {"kend", 0x4FE0},  {"kpp", 0x49E0},   {"knp", 0x51E0},
    {"kich1", 0x52E0}, {"kdch1", 0x53E0}, {"kcbt", 0x0F00},  {"kLFT5", 0x73E0},
    {"kRIT5", 0x74E0}, {"kHOM5", 0x77E0}, {"kEND5", 0x75E0}, {"kPRV5", 0x84E0},
    {"kNXT5", 0x76E0}, {"kUP5", 0x8DE0},  {"kDN5", 0x91E0},
};

}  // namespace

std::vector<TerminalKey> TerminfoKeys(const std::string& terminalName) {
  std::vector<TerminalKey> keys;
  if (terminalName.empty()) return keys;
  int error = 0;
  // The description is only read; nothing is sent to any terminal.
  if (setupterm(terminalName.c_str(), -1, &error) != OK) return keys;
  auto add = [&keys](const char* name, KeyWord key) {
    char* sequence = tigetstr(const_cast<char*>(name));
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return;
    keys.push_back({sequence, key});
  };
  for (const Capability& capability : kCapabilities) add(capability.name, capability.key);
  const struct {
    int first;  // the kf number of F1 with these modifiers
    bool shift, ctrl, alt;
  } groups[] = {{1, false, false, false}, {13, true, false, false},
                {25, false, true, false}, {49, false, false, true}};
  for (const auto& group : groups) {
    for (int n = 1; n <= 12; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "kf%d", group.first + n - 1);
      add(name, FunctionKeyWord(n, group.shift, group.ctrl, group.alt));
    }
  }
  del_curterm(cur_term);
  return keys;
}

}  // namespace doorhop::platform::host
