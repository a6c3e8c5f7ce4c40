// The Windows console for the tests, as commands done in order:
//   fill                every row of the screen buffer all of its own mark:
//                       row 0 of 'a', row 1 of 'b' and so on (after 'z',
//                       'a' again), attribute 1Fh
//   window TOP          makes the screen buffer 40 rows longer than its
//                       window and moves the window's top row to row TOP
//   cursor ROW COLUMN   puts the cursor at ROW, COLUMN of the window
//   typed               shows "Type now." and waits for keys to be typed,
//                       until none has come for a while: they wait in the
//                       console's input
//   run PROGRAM         runs PROGRAM on this console and waits for its end
//   dump FILE           writes FILE: the last run's exit status, the
//                       console's input mode before and after it, the
//                       window's edges, the cursor, the characters of the
//                       key presses that still wait in the console's input,
//                       then each row of the buffer: its text in UTF-8, then
//                       a line of its cells' attributes, two hexadecimal
//                       digits each
//   pause               waits for a key press, and takes it
// Numbers are decimal and count from 0. Ends with the last run's status,
// or 2 when a command fails.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HANDLE output;
HANDLE input;
DWORD modeBefore = 0;
DWORD modeAfter = 0;
DWORD status = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "console_tool: %s failed (error %lu)\n", what, GetLastError());
  std::exit(2);
}

CONSOLE_SCREEN_BUFFER_INFO Info() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) Fail("GetConsoleScreenBufferInfo");
  return info;
}

void Fill() {
  CONSOLE_SCREEN_BUFFER_INFO info = Info();
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    DWORD done;
    auto mark = static_cast<WCHAR>(L'a' + row % 26);
    if (!FillConsoleOutputCharacterW(output, mark, static_cast<DWORD>(info.dwSize.X), {0, row},
                                     &done) ||
        !FillConsoleOutputAttribute(output, 0x1F, static_cast<DWORD>(info.dwSize.X), {0, row},
                                    &done)) {
      Fail("fill");
    }
  }
}

void Window(int top) {
  CONSOLE_SCREEN_BUFFER_INFO info = Info();
  SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  if (!SetConsoleScreenBufferSize(output, {info.dwSize.X, static_cast<SHORT>(rows + 40)}))
    Fail("SetConsoleScreenBufferSize");
  SMALL_RECT window = {info.srWindow.Left, static_cast<SHORT>(top), info.srWindow.Right,
                       static_cast<SHORT>(top + rows - 1)};
  if (!SetConsoleWindowInfo(output, TRUE, &window)) Fail("SetConsoleWindowInfo");
}

void Cursor(int row, int column) {
  CONSOLE_SCREEN_BUFFER_INFO info = Info();
  COORD at = {static_cast<SHORT>(info.srWindow.Left + column),
              static_cast<SHORT>(info.srWindow.Top + row)};
  if (!SetConsoleCursorPosition(output, at)) Fail("SetConsoleCursorPosition");
}

void Run(const char* program) {
  GetConsoleMode(input, &modeBefore);
  std::string line = std::string("\"") + program + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    Fail("CreateProcess");
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  GetConsoleMode(input, &modeAfter);
}

// Waits until an event has come and no other for 300 ms. Keys typed
// before wine's console is there never reach it, and wine takes what the
// terminal sends into the console's input only while a program waits on
// it.
void Typed() {
  DWORD wrote;
  if (!WriteConsoleW(output, L"Type now.\r\n", 11, &wrote, nullptr)) Fail("WriteConsole");
  DWORD events = 0;
  for (int quiet = 0; events == 0 || quiet < 300; quiet += 50) {
    DWORD now = 0;
    if (!GetNumberOfConsoleInputEvents(input, &now)) Fail("GetNumberOfConsoleInputEvents");
    if (now != events) quiet = 0;
    events = now;
    WaitForSingleObject(input, 50);
  }
}

void Pause() {
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got)) Fail("ReadConsoleInput");
    if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

void AppendUtf8(std::string& out, WCHAR c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Written whole under another name first, so that a test that waits for
// the file never reads half of it.
void Dump(const char* path) {
  CONSOLE_SCREEN_BUFFER_INFO info = Info();
  std::string part = std::string(path) + ".part";
  FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) Fail("fopen");
  std::fprintf(file, "status %lu\nmode %lx %lx\nwindow %d %d %d %d\ncursor %d %d\n", status,
               modeBefore, modeAfter, info.srWindow.Left, info.srWindow.Top, info.srWindow.Right,
               info.srWindow.Bottom, info.dwCursorPosition.Y, info.dwCursorPosition.X);
  std::string left;
  DWORD events = 0;
  GetNumberOfConsoleInputEvents(input, &events);
  std::vector<INPUT_RECORD> waiting(events + 1);
  if (!PeekConsoleInputW(input, waiting.data(), events + 1, &events)) Fail("PeekConsoleInput");
  for (DWORD i = 0; i < events; ++i) {
    const INPUT_RECORD& record = waiting[i];
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        record.Event.KeyEvent.uChar.UnicodeChar != 0) {
      AppendUtf8(left, record.Event.KeyEvent.uChar.UnicodeChar);
    }
  }
  std::fprintf(file, "left %s\n", left.c_str());
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    SMALL_RECT region = {0, row, static_cast<SHORT>(info.dwSize.X - 1), row};
    if (!ReadConsoleOutputW(output, cells.data(), {info.dwSize.X, 1}, {0, 0}, &region))
      Fail("ReadConsoleOutput");
    std::string text;
    std::string attributes;
    for (const CHAR_INFO& cell : cells) {
      AppendUtf8(text, cell.Char.UnicodeChar);
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", cell.Attributes & 0xFF);
      attributes += hex;
    }
    std::fprintf(file, "%s\n%s\n", text.c_str(), attributes.c_str());
  }
  if (std::fclose(file) != 0 || !MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING))
    Fail("writing the dump");
}

// Ctrl-C and Ctrl-Break reach every program on the console: the tool
// outlives them, and leaves the child's handling of them alone (ignoring
// them would pass on to the child).
BOOL WINAPI OutliveSignals(DWORD) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
  SetConsoleCtrlHandler(OutliveSignals, TRUE);
  output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) Fail("opening the console");
  for (int i = 1; i < argc; ++i) {
    auto operand = [&](int n) {
      if (i + n >= argc) Fail(argv[i]);
      return argv[i + n];
    };
    if (std::strcmp(argv[i], "fill") == 0) {
      Fill();
    } else if (std::strcmp(argv[i], "window") == 0) {
      Window(std::atoi(operand(1)));
      i += 1;
    } else if (std::strcmp(argv[i], "cursor") == 0) {
      Cursor(std::atoi(operand(1)), std::atoi(operand(2)));
      i += 2;
    } else if (std::strcmp(argv[i], "run") == 0) {
      Run(operand(1));
      i += 1;
    } else if (std::strcmp(argv[i], "dump") == 0) {
      Dump(operand(1));
      i += 1;
    } else if (std::strcmp(argv[i], "typed") == 0) {
      Typed();
    } else if (std::strcmp(argv[i], "pause") == 0) {
      Pause();
    } else {
      Fail(argv[i]);
    }
  }
  return static_cast<int>(status);
}
