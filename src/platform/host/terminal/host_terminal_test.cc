// The host's terminal, display and keyboard on a pseudo-terminal that the
// test holds the other end of.
#include "platform/host/terminal/host_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/host/terminal/cursor_report.h"
#include "platform/host/terminal/host_display.h"
#include "platform/host/terminal/host_keyboard.h"

namespace doorhop::platform {
void PrintTo(const CellPosition& at, std::ostream* out) {
  *out << "row " << at.row << ", column " << at.column;
}
}  // namespace doorhop::platform

namespace doorhop::platform::host::terminal {
namespace {

struct Pty {
  explicit Pty(unsigned short columns = 100, unsigned short rows = 30) {
    struct winsize size = {rows, columns, 0, 0};
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  }
  ~Pty() {
    if (master >= 0) close(master);
    close(slave);
  }
  // The caller's side goes away, as a modem or a telnet link that drops.
  void HangUp() {
    close(master);
    master = -1;
  }
  // What the program sent to the terminal so far.
  std::string Sent() {
    std::string bytes;
    char chunk[4096];
    struct pollfd wait = {master, POLLIN, 0};
    while (poll(&wait, 1, 50) > 0) {
      ssize_t n = read(master, chunk, sizeof chunk);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  void Type(std::string_view keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  struct termios Modes() {
    struct termios modes {};
    tcgetattr(slave, &modes);
    return modes;
  }
  bool Echoes() { return (Modes().c_lflag & ECHO) != 0; }
  // Bytes typed that nobody has read from the terminal yet.
  int Unread() {
    int count = -1;
    ioctl(slave, FIONREAD, &count);
    return count;
  }
  // Waits until the program may read `count` bytes.
  bool WaitForUnread(int count) {
    for (int i = 0; i < 100 && Unread() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Unread() >= count;
  }
  int master = -1;
  int slave = -1;
};

// Polls the keyboard, each poll waiting a moment, until a key is there or
// its input has ended; true when a key is.
bool WaitForKey(HostKeyboard& keyboard) {
  for (int i = 0; i < 20 && !keyboard.InputEnded(); ++i) {
    if (keyboard.KeyWaiting()) return true;
  }
  return false;
}

TEST(HostTerminal, TakesItsSizeFromTheTerminal) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  int columns = 0, rows = 0;
  terminal.Size(&columns, &rows);
  EXPECT_EQ(columns, 100);
  EXPECT_EQ(rows, 30);
}

TEST(HostTerminal, CursorQueryGivesUpOnATerminalThatDoesNotAnswer) {
  Pty pty;
  pty.Type("ab");  // typed before the question
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(terminal.QueryCursor(100).has_value());
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(1));
  std::string sent = pty.Sent();
  if (sent.rfind("ab", 0) == 0) sent.erase(0, 2);  // the terminal's own echo of the typing
  EXPECT_EQ(sent, "\x1b[6n");
  EXPECT_EQ(terminal.input(), "ab");  // kept as typed keys
  // The answer may still come: the terminal must not show it, nor take it
  // as a line. At the end it is waited for a while, then the terminal set back.
  EXPECT_TRUE(terminal.CursorAnswerOutstanding());
  EXPECT_FALSE(pty.Echoes());
  terminal.Restore();
  EXPECT_TRUE(pty.Echoes());
}

// Keys typed before the answer had to be read to reach it and are kept as
// typed; those after it are never read and stay in the terminal.
TEST(HostTerminal, CursorQueryReadsTheAnswerAndNothingAfterIt) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  std::thread answer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pty.Type("x\x1b[12;34Ryz");
  });
  std::optional<CellPosition> at = terminal.QueryCursor(2000);
  answer.join();
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(*at, (CellPosition{11, 33}));
  EXPECT_EQ(terminal.input(), "x");
  EXPECT_EQ(pty.Unread(), 2);
}

// Keys typed while the program runs never show, as on DOS: from its first
// use to its end the terminal neither echoes nor edits lines; its signal
// keys, flow control and input translation stay as they were.
TEST(HostTerminal, QuietFromItsFirstUseUntilItIsSetBack) {
  Pty pty;
  struct termios found = pty.Modes();
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  ASSERT_TRUE(terminal.Available());
  auto expectQuiet = [&](const char* when) {
    SCOPED_TRACE(when);
    struct termios modes = pty.Modes();
    EXPECT_EQ(modes.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(modes.c_lflag & ISIG, found.c_lflag & ISIG);
    EXPECT_EQ(modes.c_iflag, found.c_iflag);
  };
  expectQuiet("opened");
  terminal.EnterRaw();
  EXPECT_EQ(pty.Modes().c_lflag & ISIG, 0u);
  terminal.LeaveRaw();
  expectQuiet("after the wait for a key");
  SuspendTerminalFromSignal();
  EXPECT_TRUE(pty.Echoes());  // stopped: the shell's own mode
  ResumeTerminalFromSignal();
  expectQuiet("continued");
  terminal.Restore();
  struct termios restored = pty.Modes();
  EXPECT_EQ(restored.c_lflag, found.c_lflag);
  EXPECT_EQ(restored.c_iflag, found.c_iflag);
}

// The answer comes from outside, over the caller's link: only digits make
// one, and no value can overflow what the program does with it.
TEST(HostTerminal, CursorQueryTakesOnlyAWellFormedAnswer) {
  struct Case {
    const char* name;
    std::string sent;
    std::optional<CellPosition> at;
  } cases[] = {
      {"an answer", "\x1b[12;34R", CellPosition{11, 33}},
      {"a row beyond every screen", "\x1b[99999999999;1R",
       CellPosition{kLargestReportedPosition - 1, 0}},
      {"row and column 0", "\x1b[0;0R", CellPosition{-1, -1}},
      {"the most negative row", "\x1b[-2147483648;1R", std::nullopt},
      {"a plus sign", "\x1b[+5;1R", std::nullopt},
      {"three numbers", "\x1b[5;1;2R", std::nullopt},
      {"no row", "\x1b[;5R", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    pty.Type(c.sent);
    HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
    EXPECT_EQ(terminal.QueryCursor(100), c.at);
    EXPECT_EQ(terminal.input(), c.at ? "" : c.sent);  // what is no answer was typed
  }
}

TEST(HostDisplay, DrawsGlyphsNeverControlBytesAndSetsTheTerminalBack) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  HostDisplay display(terminal);
  EXPECT_EQ(display.Width(), 100);
  const std::uint8_t text[] = {'A', 0x1B, 0x07, 0x82, 0xDB};
  display.WriteCells({2, 3}, text, std::size(text), 0x07);
  display.ScrollUp(0, 28, 0x07);
  display.SetCursor({4, 5});
  std::string sent = pty.Sent();
  EXPECT_NE(sent.find("\x1b[3;4H"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[0;37;40m"), std::string::npos);  // light grey on black
  EXPECT_NE(sent.find("A\u2190\u2022\u00e9\u2588"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[1;29r"), std::string::npos);  // the bottom row stays out
  terminal.Restore();
  EXPECT_EQ(pty.Sent(), "\x1b[r\x1b[5;6H\x1b[0m");
}

// A BBS caller's terminal of code page 437 gets the bytes themselves, with
// its control bytes shown as a stand-in.
TEST(HostDisplay, DrawsCodePage437BytesOnATerminalOfCodePage437) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kCp437);
  HostDisplay display(terminal);
  const std::uint8_t text[] = {'A', 0x1B, 0x07, 0x82, 0xDB, 0x00, 0x7F, 0xFF};
  display.WriteCells({2, 3}, text, std::size(text), 0x07);
  display.SetCursor({4, 5});
  std::string sent = pty.Sent();
  EXPECT_NE(sent.find("\x1b[3;4H\x1b[0;37;40mA\xfe\xfe\x82\xdb \xfe\xff"), std::string::npos);
}

// A caller sets the size of the terminal; a DOS screen has at most 132 x 60
// cells, and the display never holds more, however large the terminal.
TEST(HostDisplay, KeepsToTheSizesOfATextScreen) {
  struct Case {
    const char* name;
    unsigned short columns, rows;
    int width, height;
  } cases[] = {
      {"40000 x 40000", 40000, 40000, 132, 60},
      {"65535 x 65535", 65535, 65535, 132, 60},
      {"wide and low", 300, 24, 132, 24},
      {"narrow and high", 40, 200, 40, 60},
      {"no size", 0, 0, 80, 25},
      {"one row", 100, 1, 80, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty(c.columns, c.rows);
    pty.Type("\x1b[65535;65535R");  // the terminal's cursor at its far corner
    HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
    HostDisplay display(terminal);
    EXPECT_EQ(display.Width(), c.width);
    EXPECT_EQ(display.Height(), c.height);
    EXPECT_EQ(display.Cursor(), (CellPosition{c.height - 1, c.width - 1}));
    const std::uint8_t text[] = {'x'};
    display.WriteCells({c.height - 1, c.width - 1}, text, std::size(text), 0x07);
    display.ScrollUp(0, c.height - 2, 0x07);
    display.BlankRows(0, c.height - 1, 0x07);
    terminal.Flush();
    std::string sent = pty.Sent();
    EXPECT_NE(sent.find("\x1b[1;" + std::to_string(c.height - 1) + "r"), std::string::npos) << sent;
  }
}

// What the program's handlers of a stop and a continue do to the terminal:
// the shell gets the terminal back as it was, the program its own again.
TEST(HostTerminal, AStopSetsTheTerminalBackAndAContinueSetsItAgain) {
  Pty pty;
  pty.Type("\x1b[30;1R");
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  HostDisplay display(terminal);
  display.Cursor();
  display.ScrollUp(0, 28, 0x07);
  display.SetCursor({28, 0});
  terminal.EnterRaw();
  pty.Sent();
  SuspendTerminalFromSignal();
  EXPECT_TRUE(pty.Echoes());
  EXPECT_EQ(pty.Sent(), "\x1b[r\x1b[29;1H\x1b[0m");
  ResumeTerminalFromSignal();
  EXPECT_FALSE(pty.Echoes());
  EXPECT_EQ(pty.Sent(), "\x1b[1;29r\x1b[29;1H\x1b[0;37;40m");
  terminal.LeaveRaw();
  SuspendTerminalFromSignal();
  EXPECT_TRUE(pty.Echoes());
  ResumeTerminalFromSignal();  // not waiting for a key: quiet, but not raw
  EXPECT_FALSE(pty.Echoes());
  EXPECT_NE(pty.Modes().c_lflag & ISIG, 0u);
}

TEST(HostKeyboard, RawOnlyWhileWaitingAndDecodesWhatComes) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  HostKeyboard keyboard(terminal);
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(pty.Modes().c_lflag & ISIG, 0u);  // raw while the wait goes on
  pty.Type("\x1bOP");
  ASSERT_TRUE(WaitForKey(keyboard));
  EXPECT_EQ(keyboard.ReadKey(), 0x3B00);  // F1
  EXPECT_NE(pty.Modes().c_lflag & ISIG, 0u);
  pty.Type("\x1b");  // Esc alone, once no more bytes follow
  ASSERT_TRUE(WaitForKey(keyboard));
  EXPECT_EQ(keyboard.ReadKey() & 0xFF, 0x1B);
  EXPECT_FALSE(keyboard.InputEnded());
}

// The wait takes one key and reads no further: the keys typed after it stay
// in the terminal, for the next wait or for the program after this one.
TEST(HostKeyboard, TakesOneKeyAndLeavesTheRestInTheTerminal) {
  struct Case {
    const char* name;
    std::string typed;
    KeyWord key;
    int left;
  } cases[] = {
      {"two letters", "ab", 0x0061, 1},
      {"F5 and a letter", "\x1b[15~x", 0x3F00, 1},
      {"Alt-x and two letters", "\x1bxyz", 0x2D00, 2},
      {"Esc alone", "\x1b", 0x011B, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
    HostKeyboard keyboard(terminal);
    ASSERT_TRUE(terminal.Available());  // quiet before the keys come: no echo
    pty.Type(c.typed);
    ASSERT_TRUE(pty.WaitForUnread(static_cast<int>(c.typed.size())));
    ASSERT_TRUE(WaitForKey(keyboard));
    EXPECT_EQ(keyboard.ReadKey(), c.key);
    EXPECT_EQ(pty.Unread(), c.left);
  }
}

// The wait for a key learns that the terminal has gone, and the program
// ends through its own end rather than from inside the keyboard.
TEST(HostKeyboard, ATerminalThatHangsUpEndsTheInput) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  HostKeyboard keyboard(terminal);
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_FALSE(keyboard.InputEnded());
  pty.HangUp();
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.InputEnded());
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.InputEnded());
}

// A key that came before the hang-up is still taken: Esc, whose wait for
// the rest of a sequence the hang-up ends.
TEST(HostKeyboard, AKeyTypedBeforeAHangUpIsTakenFirst) {
  Pty pty;
  HostTerminal terminal(pty.slave, pty.slave, CharacterSet::kUtf8);
  HostKeyboard keyboard(terminal);
  ASSERT_TRUE(terminal.Available());
  pty.Type("\x1b");
  ASSERT_TRUE(pty.WaitForUnread(1));
  std::thread hangUp([&] {
    for (int i = 0; i < 1000 && pty.Unread() != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pty.HangUp();  // once the keyboard has read the ESC
  });
  bool waiting = WaitForKey(keyboard);
  hangUp.join();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(keyboard.ReadKey(), 0x011B);
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.InputEnded());
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
