#include "platform/windows/console_control.h"

#include <windows.h>

#include <atomic>

#include "platform/pc_key_words.h"
#include "platform/windows/break_keys.h"

namespace doorhop::platform::windows {
namespace {

// The program's own thread holds the gate while termination is deferred;
// an ending event takes it before it ends the program.
SRWLOCK gate = SRWLOCK_INIT;
std::atomic<bool> breakChecking{true};
void (*restore)() = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // FALSE hands the event on, to Windows's own handler in the end.
      if (breakChecking) return FALSE;
      KeepBreakKey(event == CTRL_C_EVENT ? kCtrlC : kCtrlBreak);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      AcquireSRWLockExclusive(&gate);
      if (restore != nullptr) restore();
      // At once, as _exit ends a program on Linux: ExitProcess would run
      // the runtime's clean-up beside the program's thread, which may
      // hold a lock it needs.
      TerminateProcess(GetCurrentProcess(), 1);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void EndOnConsoleEvents(void (*restoreConsole)()) {
  restore = restoreConsole;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void DeferTermination() { AcquireSRWLockExclusive(&gate); }
void AllowTermination() { ReleaseSRWLockExclusive(&gate); }

bool BreakChecking() { return breakChecking; }
void SetBreakChecking(bool on) { breakChecking = on; }

}  // namespace doorhop::platform::windows
