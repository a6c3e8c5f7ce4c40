// The key decoder's own tables against the terminal descriptions (terminfo)
// of the common terminals, for those whose description this machine has:
// the cursor and editing keys decode as exactly the PC's keys, F1 to F12 as
// themselves, and every other function key as some key the wait for a key
// ends on with 00h, never as characters or as nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/host/terminal/key_decoder.h"
#include "textio/key_map.h"

#ifdef DOORHOP_HAVE_TINFO
// Last: the terminfo header defines many short macros.
#include <curses.h>
#include <term.h>
#endif

namespace doorhop::platform::host::terminal {
namespace {

#ifdef DOORHOP_HAVE_TINFO
// Those of Debian's ncurses-base, then those of ncurses-term that many
// callers use.
const char* const kTerminals[] = {
    "xterm",
    "xterm-256color",
    "screen",
    "screen-256color",
    "tmux",
    "tmux-256color",
    "linux",
    "vt100",
    "vt102",
    "vt220",
    "rxvt",
    "rxvt-unicode",
    "rxvt-unicode-256color",
    "Eterm",
    "ansi",
    "pcansi",
    "cons25",
    "putty",
    "putty-256color",
    "konsole",
    "konsole-256color",
    "gnome",
    "gnome-256color",
    "vte",
    "vte-256color",
    "st",
    "st-256color",
    "xterm-new",
    "kitty",
    "alacritty",
    "iterm2",
    "mlterm",
    "terminator",
    "xfce",
    "teraterm",
    "Eterm-color",
    "xterm-vt220",
    "screen.xterm-256color",
};

struct Capability {
  std::string name;
  KeyWord key;
};

// The cursor and editing keys as the PC's enhanced keyboard reports them:
// alone and with Shift (the same word), with Ctrl, with Alt; and the
// description's names for them alone and with the xterm modifier numbers
// 2 (Shift) to 7 (Ctrl and Alt).
std::vector<Capability> CursorAndEditingKeys() {
  struct Key {
    const char* plainName;
    const char* modifiedName;  // kUP, kUP3, ... kUP7
    KeyWord plain, ctrl, alt;
  } keys[] = {
      {"kcuu1", "kUP", 0x48E0, 0x8DE0, 0x9800},  {"kcud1", "kDN", 0x50E0, 0x91E0, 0xA000},
      {"kcuf1", "kRIT", 0x4DE0, 0x74E0, 0x9D00}, {"kcub1", "kLFT", 0x4BE0, 0x73E0, 0x9B00},
      {"khome", "kHOM", 0x47E0, 0x77E0, 0x9700}, {"kend", "kEND", 0x4FE0, 0x75E0, 0x9F00},
      {"kpp", "kPRV", 0x49E0, 0x84E0, 0x9900},   {"knp", "kNXT", 0x51E0, 0x76E0, 0xA100},
      {"kich1", "kIC", 0x52E0, 0x92E0, 0xA200},  {"kdch1", "kDC", 0x53E0, 0x93E0, 0xA300},
  };
  std::vector<Capability> capabilities;
  for (const Key& key : keys) {
    std::string name = key.modifiedName;
    capabilities.push_back({key.plainName, key.plain});
    capabilities.push_back({name, key.plain});       // Shift
    capabilities.push_back({name + "3", key.alt});   // Alt
    capabilities.push_back({name + "4", key.alt});   // Shift and Alt
    capabilities.push_back({name + "5", key.ctrl});  // Ctrl
    capabilities.push_back({name + "6", key.ctrl});  // Ctrl and Shift
    capabilities.push_back({name + "7", key.alt});   // Ctrl and Alt
  }
  capabilities.push_back({"kbs", 0x0E08});   // Backspace
  capabilities.push_back({"kcbt", 0x0F00});  // Shift-Tab
  capabilities.push_back({"kent", 0xE00D});  // the keypad's Enter
  return capabilities;
}

// Keys that one terminal sends as another key of the many others: the
// decoder follows the many.
struct Exception {
  const char* terminal;
  const char* capability;
  KeyWord decodedAs;
  const char* why;
};
constexpr Exception kExceptions[] = {
    {"cons25", "kdch1", 0x0E08, "DEL is Backspace nearly everywhere"},
    {"rxvt", "kUP6", 0x48E0, "ESC O A is Up in the others' application mode"},
    {"rxvt", "kDN6", 0x50E0, "ESC O B is Down in the others' application mode"},
    {"rxvt", "kRIT6", 0x4DE0, "ESC O C is Right in the others' application mode"},
    {"rxvt", "kLFT6", 0x4BE0, "ESC O D is Left in the others' application mode"},
};

// What the wait for a key makes of one key's bytes, arriving at once: the
// bytes decoded as they come, and again as all there is when that is not
// enough. A key typed right after it must not change it.
DecodedKey DecodeAsTheWaitDoes(const std::string& sequence) {
  std::string sent = sequence + "x";
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size());
  DecodedKey decoded = DecodeKey(bytes, false, CharacterSet::kUtf8);
  if (decoded.consumed == 0) {
    decoded = DecodeKey(bytes.first(sequence.size()), true, CharacterSet::kUtf8);
  }
  return decoded;
}

class TerminalDescription : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    int error = 0;
    if (setupterm(GetParam(), -1, &error) != OK) {
      GTEST_SKIP() << "no terminal description of " << GetParam() << " on this machine";
    }
  }
  void TearDown() override {
    if (cur_term != nullptr) del_curterm(cur_term);
  }
  // The sequence the description gives for a key, or "" when it has none.
  static std::string Sequence(const std::string& name) {
    char* sequence = tigetstr(const_cast<char*>(name.c_str()));
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return "";
    return sequence;
  }
};

TEST_P(TerminalDescription, CursorAndEditingKeysDecodeExactly) {
  for (const Capability& capability : CursorAndEditingKeys()) {
    std::string sequence = Sequence(capability.name);
    if (sequence.empty()) continue;
    SCOPED_TRACE(capability.name + " = " + ::testing::PrintToString(sequence));
    KeyWord expected = capability.key;
    for (const Exception& exception : kExceptions) {
      if (GetParam() == std::string(exception.terminal) &&
          capability.name == exception.capability) {
        expected = exception.decodedAs;
      }
    }
    DecodedKey decoded = DecodeAsTheWaitDoes(sequence);
    EXPECT_EQ(decoded.consumed, sequence.size());
    EXPECT_EQ(decoded.key, std::optional<KeyWord>(expected));
  }
}

TEST_P(TerminalDescription, FunctionKeysDecodeAsFunctionKeys) {
  constexpr KeyWord kF1ToF12[] = {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000,
                                  0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600};
  for (int n = 0; n <= 63; ++n) {
    std::string name = "kf" + std::to_string(n);
    std::string sequence = Sequence(name);
    if (sequence.empty()) continue;
    SCOPED_TRACE(name + " = " + ::testing::PrintToString(sequence));
    DecodedKey decoded = DecodeAsTheWaitDoes(sequence);
    EXPECT_EQ(decoded.consumed, sequence.size());
    if (n >= 1 && n <= 12) {
      EXPECT_EQ(decoded.key, std::optional<KeyWord>(kF1ToF12[n - 1]));
    } else {
      EXPECT_EQ(decoded.key ? textio::KeyByte(*decoded.key, /*enhanced=*/true) : std::nullopt,
                std::optional<std::uint8_t>(0));
    }
  }
}
INSTANTIATE_TEST_SUITE_P(CommonTerminals, TerminalDescription, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<const char*>& terminal) {
                           std::string name = terminal.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
#else
TEST(TerminalDescriptions, AreRead) {
  GTEST_SKIP() << "built without ncurses' libtinfo (Debian: libncurses-dev): "
                  "no terminal descriptions to read";
}
#endif

}  // namespace
}  // namespace doorhop::platform::host::terminal
