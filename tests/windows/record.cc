// A stand-in for a program that a door script starts, such as the DOS
// emulator: writes the command line it was given, as Windows hands it
// over, to a file beside itself named as itself with .TXT for .EXE
// (DOSBOX.EXE writes DOSBOX.TXT), then ends with status 0.
#include <windows.h>

#include <string>

int main() {
  wchar_t self[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring record(self, length);
  record.replace(record.size() - 3, 3, L"TXT");
  const wchar_t* line = GetCommandLineW();
  HANDLE file = CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), bytes, nullptr, nullptr);
  text.pop_back();  // the terminating NUL
  DWORD wrote = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
  CloseHandle(file);
  return 0;
}
