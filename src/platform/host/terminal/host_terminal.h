// The terminal the program shows its display on and takes keys from, when
// there is one: found once, opened when first needed, and set back to the
// state it had at every end of the program, also on a signal that ends it.
// From the moment it is opened until then it is quiet: keys typed while the
// program runs are not echoed, as a DOS screen never shows them, and no
// lines are edited; its signal keys and flow control stay as they were.
// Input is read byte by byte and no further than the program needs, so
// that keys typed ahead stay in the terminal for whatever reads it next.
// A terminal whose foreground the program is not in (started in the
// background of a shell with job control) counts as none: the program
// neither asks it anything nor changes its mode.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_HOST_TERMINAL_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_HOST_TERMINAL_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/host/terminal/character_set.h"

namespace doorhop::platform::host::terminal {

/// How long after the cursor query the end of the program still waits for
/// an answer that is late, so that the answer is neither shown on the
/// caller's screen nor left as typed input for the program that comes next.
inline constexpr int kLateCursorAnswerMs = 1000;

class HostTerminal {
 public:
  /// The terminal is standard output when that is one, else the process's
  /// controlling terminal, else there is none. It shows and sends
  /// `characters`. `whenFound` runs once, when a terminal is first found,
  /// before anything of it is changed: where the handlers that set it back
  /// on a signal are set up, which a run without a terminal does without.
  HostTerminal(int standardInputFd, int standardOutputFd, CharacterSet characters,
               void (*whenFound)() = nullptr);
  HostTerminal(const HostTerminal&) = delete;
  HostTerminal& operator=(const HostTerminal&) = delete;

  bool Available();

  CharacterSet characterSet() const { return characters; }

  /// The window's columns and rows; 80 x 25 when there is no terminal to ask.
  void Size(int* columns, int* rows);

  /// Asks the terminal where its cursor is (0-based), waiting at most
  /// `timeoutMs`; none when it does not answer in time. Bytes that arrive
  /// before the answer are kept as typed input; nothing after it is read.
  /// When no answer came, one is outstanding.
  std::optional<CellPosition> QueryCursor(int timeoutMs);

  /// True while the answer to the cursor query is still to come.
  bool CursorAnswerOutstanding() const { return queriedAt.has_value(); }
  /// The outstanding answer has come (and was dropped).
  void CursorAnswerArrived();

  /// Collects output; Flush sends it.
  void Write(std::string_view bytes) { output.append(bytes); }
  void Flush();

  /// Raw input for the wait for a key: besides no echo and no line
  /// editing, no signal keys, no flow control, no input translation.
  /// LeaveRaw sets the quiet mode back.
  void EnterRaw();
  void LeaveRaw();

  /// Reads one byte the terminal has typed, if one comes within
  /// `timeoutMs`, and appends it to `input`. Returns false when the
  /// terminal has hung up, or there is none to read. While the program has
  /// been put in the background, nothing is read: it waits the time and
  /// returns true.
  bool ReadInputByte(int timeoutMs);
  /// Bytes read from the terminal and not yet taken as keys.
  std::string& input() { return typed; }

  /// Texts that set the screen's modes (scroll region, cursor, attributes):
  /// back as they were, sent at the end (Restore and the signal handlers)
  /// and when the program is stopped; and as the display has them, sent
  /// when the program is continued.
  void SetScreenModes(std::string restoreText, std::string resumeText);

  /// Sets the terminal back: output flushed, restore text sent, input mode
  /// as it was. An outstanding answer to the cursor query is waited for
  /// until kLateCursorAnswerMs after the query and dropped; it is read byte
  /// by byte, so that keys typed after it stay for the program that reads
  /// the terminal next. Keys typed before it, and bytes in `input`, are
  /// lost. Never stops the program, in the background either; there, where
  /// the screen is another job's, only the input mode is set back.
  void Restore();

 private:
  bool Open();
  void UpdateMode();
  void DropLateCursorAnswer();

  int inputFd;
  int outputFd;
  CharacterSet characters;
  void (*whenFound)();
  int ownFd = -1;
  int terminalOut = -1;  // where screen output goes
  int terminalIn = -1;   // where keys and answers come from
  bool opened = false;
  std::string output;
  std::string typed;
  bool raw = false;
  // When the cursor query whose answer is still to come was sent.
  std::optional<std::chrono::steady_clock::time_point> queriedAt;
};

/// Sets the terminal back as Restore does, but with async-signal-safe calls
/// only, for the signal handlers (platform/host/ending_signals.h): the
/// input mode set back and the restore text sent; output still collected
/// and an outstanding answer to the cursor query are dropped.
void RestoreTerminalFromSignal();

/// For the signal handlers of job control (platform/host/job_control.h),
/// async-signal-safe. Before the program stops: the input mode set back,
/// and the restore text sent while the program is in the foreground. When
/// it is continued in the foreground: the program's own mode (quiet, or
/// raw during the wait for a key) set again and the resume text sent; in
/// the background, nothing.
void SuspendTerminalFromSignal();
void ResumeTerminalFromSignal();

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_HOST_TERMINAL_H_
