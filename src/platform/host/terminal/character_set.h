// The character set of the terminal the program shows its display on and
// takes keys from: UTF-8, as on a Linux console or a terminal window, or
// code page 437 itself, as on a BBS caller's ANSI terminal, to which a BBS
// that runs doors on a pseudo-terminal passes the bytes on.
//
// It follows the locale, as terminal programs do, but the program reads the
// locale's variables itself rather than asking the C library: the program
// is linked statically, and a static C library loads a locale only where
// its files are installed and fit that library; a locale that is named but
// not installed, as on many servers whose terminals are UTF-8 all the same,
// would count as ASCII. For an installed locale the name gives the
// character set the C library would report.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_

namespace doorhop::platform::host::terminal {

enum class CharacterSet {
  kUtf8,   // every glyph as its Unicode character, in UTF-8
  kCp437,  // the code page 437 bytes themselves
};

/// The character set the locale names. The locale is the first of
/// `lcAll`, `lcCtype` and `lang` (LC_ALL, LC_CTYPE, LANG, in the order the
/// C library reads them) that is set and not empty. It names UTF-8 when its
/// character set (after the dot, up to an @ and a modifier: "C.UTF-8",
/// "en_US.utf8", "de_DE.UTF-8@euro"), or the whole of it ("UTF-8"), is
/// UTF-8 or utf8 in any case. Any other locale, and none at all (the C
/// locale), is code page 437. Null stands for a variable that is not set.
CharacterSet CharacterSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang);

/// The character set of the locale in the program's environment.
CharacterSet CharacterSetOfEnvironment();

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_CHARACTER_SET_H_
