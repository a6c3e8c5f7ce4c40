// A stand-in for a DOORHOP.EXE whose run fails after a WWIV.BAT was left
// behind (a disk that refused to cut it back): writes an earlier caller's
// command to WWIV\NODE1\WWIV.BAT of the directory that DOORHOP_DRIVE_C
// names, then ends with status 1.
#include <windows.h>

#include <string>

int main() {
  wchar_t drive[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"DOORHOP_DRIVE_C", drive, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    std::wstring path = std::wstring(drive, length) + L"\\WWIV\\NODE1\\WWIV.BAT";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const char text[] = "@echo off\r\nBBS.COM /B300 /S300 /O /H /V1\r\n";
      DWORD wrote = 0;
      WriteFile(file, text, sizeof text - 1, &wrote, nullptr);
      CloseHandle(file);
    }
  }
  return 1;
}
