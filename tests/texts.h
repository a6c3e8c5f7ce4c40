// The program's fixed texts as tests expect them, and small helpers to
// write text files with CR LF line ends (or LF ones).
#ifndef DOORHOP_TESTS_TEXTS_H_
#define DOORHOP_TESTS_TEXTS_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace doorhop::test {

/// Lines, each ended by CR LF.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

/// The same text with every CR taken out: LF line ends, as Unix programs
/// write them.
inline std::string WithLfEnds(std::string text) {
  std::erase(text, '\r');
  return text;
}

/// A batch file as the program writes it: "@echo off", then `command`.
inline std::string Batch(std::string_view command) { return CrLfLines({"@echo off", command}); }

/// A door file of 52 lines in the usual layout, with these four values and
/// plausible values elsewhere; lines end in CR LF.
inline std::string DoorSys(std::string_view port, std::string_view connectRate,
                           std::string_view portRate, std::string_view userName) {
  return CrLfLines({port,
                    connectRate,
                    "8",
                    "1",
                    portRate,
                    "Y",
                    "N",
                    "Y",
                    "Y",
                    userName,
                    "Hokksund",
                    "555-555-0101",
                    "555-555-0101",
                    "",
                    "255",
                    "150",
                    "03/19/26",
                    "59940",
                    "999",
                    "GR",
                    "24",
                    "N",
                    "",
                    "",
                    "",
                    "1",
                    "",
                    "6",
                    "0",
                    "0",
                    "0",
                    "2460683",
                    "C:\\BBS\\DATA\\",
                    "C:\\BBS\\MSGS\\",
                    userName,
                    "caller",
                    "00:00",
                    "Y",
                    "N",
                    "Y",
                    "3",
                    "0",
                    "00/00/00",
                    "00:00",
                    "00:00",
                    "32768",
                    "0",
                    "289",
                    "0",
                    "",
                    "0",
                    "1"});
}

/// The banner and its two empty lines as they reach redirected output.
inline std::string BannerBytes() {
  return CrLfLines({"Support: The Hop Junction BBS, dial-up 555-0142 (2400-14400 bps, 8N1)",
                    "DOORHOP ver 1 Takes DOOR.SYS file AND passes the ",
                    "Connect info to load WWIV", "Written by the doorhop developers",
                    "Ver 1.0 Date 12-07-1994", "", ""});
}

inline constexpr const char* kConfigTrapLines =
    "Error reading or finding DOORHOP Config File\r\nPlease read the DOCS\r\n";
inline constexpr const char* kDoorTrapLines =
    "Error finding DOOR.SYS.  Be sure Path to that file is on\r\n"
    "Command line as DRIVE:\\DIRECTORY   Do NOT use a trailing slash.\r\n"
    "Press any key to continue.\r\n";
inline constexpr const char* kHeading =
    "READING FILE OF USERS WITH FAST LOG-ON ACCESS AND THEIR NUMBER\r\n";

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_TEXTS_H_
