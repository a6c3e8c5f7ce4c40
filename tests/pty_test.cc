// The built program on a pseudo-terminal, as a caller of the BBS reaches it:
// what the caller's terminal does and answers is outside the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "pty_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace doorhop::test {
namespace {

class PtyTest : public ::testing::Test {
 protected:
  // The program with no configuration: it shows the configuration's failure
  // message and waits for a key.
  PtyOptions Options(std::map<std::string, std::string> environment = {}) {
    return PtyOptions{dir.path(), std::move(environment)};
  }
  // Waits for a run that ends through a failure path to end, with status 1;
  // what it left in the terminal's input for the next program.
  static std::string InputLeftByFailedRun(PtyProgram& program) {
    std::optional<int> status = program.WaitForEnd();
    if (!status) return "<still waiting for a key>";
    EXPECT_EQ(EndOf(*status), "exit status 1");
    return program.InputLeft();
  }
  ScratchDir dir;
};

// Keys are decoded by the program's own tables: the wait for a key reads no
// terminal description, which a damaged or hostile one could hang or crash.
TEST_F(PtyTest, TheKeyWaitReadsNoTerminalDescription) {
  // A description that would never finish to be read.
  dir.MakeDirectory("terminfo/d");
  ASSERT_EQ(mkfifo(dir.At("terminfo/d/doorhop-test").c_str(), 0600), 0);
  PtyProgram program(Options({{"TERM", "doorhop-test"}, {"TERMINFO", dir.At("terminfo")}}));
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[1;1R");
  ASSERT_TRUE(program.WaitFor("Please read the DOCS"));
  program.Type("\x1bOP");  // F1
  std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value()) << "still waiting for a key";
  EXPECT_EQ(EndOf(*status), "exit status 1");
}

// A caller can set the terminal to any size; the program's screen is never
// larger than a DOS text screen, 132 x 60.
TEST_F(PtyTest, AHugeTerminalGetsATextScreenOfAtMost132By60) {
  PtyOptions options = Options();
  options.columns = 65535;  // columns times rows overflow an int
  options.rows = 65535;
  PtyProgram program(options);
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[65535;65535R");
  ASSERT_TRUE(program.WaitFor("Please read the DOCS"));
  EXPECT_NE(program.shown().find("\x1b[1;59r"),
            std::string::npos);  // rows 1 to 59 scroll, 60 stays
  program.Type("x");
  std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(EndOf(*status), "exit status 1");
}

// The wait takes one key and leaves the keys typed after it in the terminal
// for the program that reads it next (WWIV), as DOS's keyboard buffer does.
// The keys come with the answer to the cursor query, before the wait.
TEST_F(PtyTest, TheWaitTakesOneKeyAndLeavesTheRestInTheTerminal) {
  struct Case {
    const char* name;
    std::string typed;
    std::string left;
  } cases[] = {
      {"two letters", "ab", "b"},
      {"a function key and a letter", "\x1bOPz", "z"},
      {"a key the wait ignores, a letter and another", "\x1b[1;3Aq!", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(Options());
    ASSERT_TRUE(program.WaitFor(kCursorQuery));
    program.Type("\x1b[25;1R" + c.typed);
    EXPECT_EQ(InputLeftByFailedRun(program), c.left);
  }
}

// Keys typed while the program runs are never shown, as on DOS: from its
// first use of the terminal to its end, the terminal neither echoes nor
// edits lines, but keeps its signal keys and flow control. The caller's
// terminal holds the screen (Ctrl-S) from the answer to the cursor query
// on, so that the program is held at its first output while keys come.
TEST_F(PtyTest, KeysTypedWhileTheProgramRunsAreNeverShown) {
  PtyProgram program(Options());
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[25;1R\x13");
  ASSERT_TRUE(program.WaitForInputRead()) << "the answer was not read";
  // A program that set the terminal's own mode again after the answer has
  // done so by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(QuietInputModes(program.Modes(), program.ModesAtStart()));
  program.Type("~`");
  program.Type("\x11");  // Ctrl-Q: the screen goes on
  EXPECT_EQ(InputLeftByFailedRun(program), "`");
  EXPECT_EQ(program.shown().find('~'), std::string::npos) << "a typed key was shown";
}

// The terminal's character set follows the locale: UTF-8 glyphs for a
// UTF-8 locale; the code page 437 bytes themselves for none, C or POSIX,
// as a BBS caller's ANSI terminal takes them, with a stand-in for its
// control bytes; for a part of ISO 8859 the glyphs that part has, and `?`
// for the rest; for any other locale ASCII alone. A caller's name can never
// send the terminal a sequence, neither with ESC nor with a C1 control
// (9Bh is CSI in ISO 8859). Keys come in the same character set.
TEST_F(PtyTest, ScreenAndKeysFollowTheCharacterSetOfTheLocale) {
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "C:\\NOWWIV", "N", "Y"}));
  dir.WriteFile("DOOR.SYS", DoorSys("COM1:", "2400", "2400", "ANN \x82\x9b\xb0 \x1b[31mRED"));
  const std::string kUtf8Name = "ANN \u00e9\u00a2\u2591 \u2190[31mRED";
  const std::string kCp437Name = "ANN \x82\x9b\xb0 \xfe[31mRED";
  const std::string kLatinName = "ANN \xe9\xa2? ?[31mRED";
  const std::string kAsciiName = "ANN ??? ?[31mRED";
  struct Case {
    const char* name;
    std::map<std::string, std::string> locale;
    std::string shown;
    // Of the keys 82h C3h A9h E9h z, what the wait did not take. In UTF-8
    // a stray continuation byte, then e acute; in code page 437 e acute; in
    // Latin-1 a C1 control and two characters code page 437 lacks, then
    // e acute; in ASCII four bytes that are no character, then z.
    std::string left;
    bool no80hTo9Fh;  // a terminal that may act on 80h to 9Fh (C1 controls) gets none
  } cases[] = {
      {"a UTF-8 locale", {{"LANG", "C.UTF-8"}}, kUtf8Name, "\xe9z", false},
      {"LC_CTYPE before LANG",
       {{"LC_CTYPE", "en_US.utf8"}, {"LANG", "C"}},
       kUtf8Name,
       "\xe9z",
       false},
      {"no locale", {}, kCp437Name, "\xc3\xa9\xe9z", false},
      {"LC_ALL before LANG",
       {{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}},
       kCp437Name,
       "\xc3\xa9\xe9z",
       false},
      {"Latin-1", {{"LANG", "en_US.ISO-8859-1"}}, kLatinName, "z", true},
      {"Latin-9 with a modifier", {{"LC_ALL", "fr_FR.ISO8859-15@euro"}}, kLatinName, "z", true},
      {"KOI8-R: ASCII alone", {{"LANG", "ru_RU.KOI8-R"}}, kAsciiName, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(Options(c.locale));
    ASSERT_TRUE(program.WaitFor(kCursorQuery));
    program.Type("\x1b[25;1R");
    ASSERT_TRUE(program.WaitFor("Press any key"));
    EXPECT_NE(program.shown().find(c.shown), std::string::npos) << program.shown();
    EXPECT_EQ(program.shown().find("\x1b[31m"), std::string::npos) << "the name sent a sequence";
    if (c.no80hTo9Fh) {
      bool c1 = std::any_of(program.shown().begin(), program.shown().end(), [](char b) {
        return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
      });
      EXPECT_FALSE(c1) << "a C1 control reached the terminal";
    }
    program.Type("\x82\xc3\xa9\xe9z");
    EXPECT_EQ(InputLeftByFailedRun(program), c.left);
  }
}

// A configuration may name the screen (SCRN:) as the WWIV directory. A
// batch file written there would reach the terminal as raw bytes, and a
// rate byte 9Bh, a letter on a DOS screen, is CSI on an ISO 8859 terminal.
// The console is no file: the run ends through the door-file message, and
// nothing of the batch file reaches the terminal.
TEST_F(PtyTest, ABatchFileWrittenToTheScreenSendsTheTerminalNoC1Control) {
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "SCRN:", "N", "N"}));
  std::string rate = std::string("2400\x9b") + "2J";  // CSI 2 J clears the screen
  dir.WriteFile("DOOR.SYS", DoorSys("COM1:", rate, "2400", "ANN"));
  PtyProgram program(Options({{"LANG", "en_US.ISO-8859-1"}}));
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[25;1R");
  ASSERT_TRUE(program.WaitFor("Press any key"));
  program.Type("k");
  std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(EndOf(*status), "exit status 1");
  bool c1 = std::any_of(program.shown().begin(), program.shown().end(), [](char b) {
    return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
  });
  EXPECT_FALSE(c1) << "a C1 control reached the terminal";
}

// A caller's terminal that has stopped the screen (Ctrl-S) holds the
// program's output; a termination must still end the program rather than
// hold its handler in the same wait.
TEST_F(PtyTest, ATerminationEndsTheProgramWhileTheCallerHoldsTheScreen) {
  PtyProgram program(Options());
  ASSERT_TRUE(program.WaitFor(kCursorQuery));
  program.Type("\x1b[25;1R\x13");  // the answer, then Ctrl-S: no more output
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(program.pid(), SIGTERM);
  std::optional<int> status = program.WaitForEnd(3000);
  ASSERT_TRUE(status.has_value()) << "the termination did not end the program";
  EXPECT_EQ(EndOf(*status), "exit status 1");
}

// Whatever signal ends the program while it waits for a key in raw mode,
// the terminal is set back: its own input mode, the whole screen as the
// scroll region. A signal from outside ends the program with status 1, as
// a failure does; a fault still shows as the crash it is.
TEST_F(PtyTest, EverySignalThatEndsTheProgramSetsTheTerminalBack) {
  struct Case {
    const char* name;
    int signal;
    bool fault;
  } cases[] = {
      {"SIGHUP", SIGHUP, false},   {"SIGTERM", SIGTERM, false},   {"SIGUSR1", SIGUSR1, false},
      {"SIGALRM", SIGALRM, false}, {"SIGRTMIN", SIGRTMIN, false}, {"SIGSEGV", SIGSEGV, true},
      {"SIGABRT", SIGABRT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(Options());
    ASSERT_TRUE(program.WaitFor(kCursorQuery));
    program.Type("\x1b[25;1R");  // at the bottom: the first line scrolls the rows above
    ASSERT_TRUE(program.WaitFor("Please read the DOCS"));
    // The wait for a key comes right after the lines: give it up to a second.
    for (int i = 0; i < 100 && (program.Modes().c_lflag & ECHO); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(program.Modes().c_lflag & ECHO) << "not waiting for a key in raw mode";
    std::size_t before = program.shown().size();
    kill(program.pid(), c.signal);
    std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the signal did not end the program";
    if (c.fault) {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal);
    } else {
      EXPECT_EQ(EndOf(*status), "exit status 1");
    }
    EXPECT_TRUE(SameInputModes(program.Modes(), program.ModesAtStart()));
    EXPECT_NE(program.shown().find("\x1b[r", before), std::string::npos) << "scroll region left";
  }
}

// Over a slow remote link the answer to the cursor query can come after the
// display stopped waiting for it (seen: after 0.4 s). It is never a key,
// and the terminal never shows it.
TEST_F(PtyTest, ALateCursorAnswerDuringTheWaitIsNoKey) {
  struct Case {
    const char* name;
    std::vector<std::string> parts;  // sent 150 ms apart
    std::string shown;               // what its echo would show
  } cases[] = {
      {"an answer", {"\x1b[5;1R"}, "[5;1R"},
      {"an answer in row 1, as xterm sends Alt-F3", {"\x1b[1;3R"}, "[1;3R"},
      {"an answer in two parts", {"\x1b[12;", "34R"}, "34R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(Options());
    ASSERT_TRUE(program.WaitFor(kCursorQuery));
    ASSERT_TRUE(program.WaitFor("Please read the DOCS"));  // the answer is given up on
    for (const std::string& part : c.parts) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      program.Type(part);
    }
    EXPECT_FALSE(program.WaitForEnd(300).has_value()) << "the answer ended the wait";
    program.Type("x");
    std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "a key did not end the wait";
    EXPECT_EQ(EndOf(*status), "exit status 1");
    EXPECT_EQ(program.shown().find(c.shown), std::string::npos) << "the answer was echoed";
  }
}

// A run that needs no key ends before a late answer comes: the answer is
// waited for, dropped, and neither shown nor left to the program that
// reads the terminal next (WWIV); keys typed after it are left.
TEST_F(PtyTest, ALateCursorAnswerAtTheEndIsDroppedAndNeverShown) {
  dir.WriteFile("DOORHOP.CFG", CrLfLines({"C:\\DOOR.SYS", "", "N", "N"}));
  dir.WriteFile("DOOR.SYS", "COM0:\r\n");
  struct Case {
    const char* name;
    std::string answer;
    std::string left;
  } cases[] = {
      {"an answer and keys after it", "\x1b[5;1Rdir", "dir"},
      {"no answer", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(Options());
    ASSERT_TRUE(program.WaitFor(kCursorQuery));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    program.Type(c.answer);
    std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(EndOf(*status), "exit status 0");
    EXPECT_EQ(dir.ReadFile("WWIV.BAT"), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
    EXPECT_EQ(program.InputLeft(), c.left);
    EXPECT_EQ(program.shown().find("5;1R"), std::string::npos) << "the answer was echoed";
    struct termios modes = program.Modes();
    EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON));
  }
}

}  // namespace
}  // namespace doorhop::test
