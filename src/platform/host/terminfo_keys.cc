#include "platform/host/terminfo_keys.h"

#include <unistd.h>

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

KeyWord FunctionKey(int base, int n) {
  return static_cast<KeyWord>((n <= 10 ? base + n - 1 : 0) << 8);
}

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
  // F1 to F10 alone (3Bh), with Shift (54h), Ctrl (5Eh) and Alt (68h);
  // F11 and F12 at 85h, 87h, 89h and 8Bh.
  const struct {
    int first;  // the kf number of F1 in this group
    int base;   // the scan code of F1 in this group
    int high;   // the scan code of F11 in this group
  } groups[] = {{1, 0x3B, 0x85}, {13, 0x54, 0x87}, {25, 0x5E, 0x89}, {49, 0x68, 0x8B}};
  for (const auto& group : groups) {
    for (int n = 1; n <= 12; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "kf%d", group.first + n - 1);
      KeyWord key = n <= 10 ? FunctionKey(group.base, n)
                            : static_cast<KeyWord>((group.high + n - 11) << 8);
      add(name, key);
    }
  }
  del_curterm(cur_term);
  return keys;
}

}  // namespace doorhop::platform::host
