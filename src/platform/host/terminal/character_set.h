// The character set of the terminal the program shows its display on and
// takes keys from: UTF-8, as on a Linux console or a terminal window; code
// page 437 itself, as on a BBS caller's ANSI terminal, to which a BBS that
// runs doors on a pseudo-terminal passes the bytes on; a part of ISO 8859;
// or, for any other, ASCII alone.
//
// It follows the locale, as terminal programs do, but the program reads the
// locale's variables itself: it is linked statically, and a static C
// library loads only a locale whose files are installed and fit it, so a
// locale that is named but not installed (as on many servers whose
// terminals are UTF-8 all the same) would count as ASCII. For an installed
// locale, the name gives the character set the C library would report.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_

namespace doorhop::platform::host::terminal {

struct CharacterSet {
  enum class Kind {
    kUtf8,     // every glyph as its Unicode character, in UTF-8
    kCp437,    // the code page 437 bytes themselves
    kIso8859,  // one part of ISO 8859
    kAscii,    // ASCII, and nothing from 80h up
  };
  Kind kind = Kind::kAscii;
  int iso8859Part = 0;  // for kIso8859: 1 to 16 but 12 (platform/host/terminal/iso8859.h)

  static const CharacterSet kUtf8;
  static const CharacterSet kCp437;
  static const CharacterSet kAscii;
  static constexpr CharacterSet Iso8859(int part) { return {Kind::kIso8859, part}; }

  friend constexpr bool operator==(CharacterSet, CharacterSet) = default;
};

inline constexpr CharacterSet CharacterSet::kUtf8{CharacterSet::Kind::kUtf8};
inline constexpr CharacterSet CharacterSet::kCp437{CharacterSet::Kind::kCp437};
inline constexpr CharacterSet CharacterSet::kAscii{CharacterSet::Kind::kAscii};

/// The character set the locale names. The locale is the first of
/// `lcAll`, `lcCtype` and `lang` (LC_ALL, LC_CTYPE, LANG, in the order the
/// C library reads them) that is set and not empty. None at all, "C" and
/// "POSIX" are code page 437. Otherwise the locale's character set is what
/// follows its dot, up to an @ and a modifier ("C.UTF-8", "en_US.utf8",
/// "fr_FR.ISO8859-15@euro"), or, without a dot, the whole of it ("UTF-8",
/// as macOS sets LC_CTYPE); compared as the C library compares them, by
/// its letters and digits alone, in any case, with "iso" put before a name
/// of digits only. "utf8" is UTF-8; "iso8859" and a part's number (1 to 16
/// but 12, without leading zeros) is that part of ISO 8859. Any other,
/// and a locale that names no character set ("en_US"), whose character set
/// its name does not tell, is ASCII: it shows alike on every terminal.
/// Null stands for a variable that is not set.
CharacterSet CharacterSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang);

/// The character set of the locale in the program's environment.
CharacterSet CharacterSetOfEnvironment();

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_
