// Windows names, which are UTF-16, in the bytes that DOS names are made of.
// A DOS path's bytes are code page 437, as the rest of the program's text
// is; a Windows name is matched against it, and given an alias, in that
// form (platform/shared/dos_alias.h).
#ifndef DOORHOP_PLATFORM_WINDOWS_HOST_NAMES_H_
#define DOORHOP_PLATFORM_WINDOWS_HOST_NAMES_H_

#include <string>
#include <string_view>

namespace doorhop::platform::windows {

/// The bytes of a Windows name: each character that has a code page 437
/// byte (20h to 7Eh, and the glyphs of 80h to FFh) as that byte, any other
/// UTF-16 unit as "?" and its four hexadecimal digits. No Windows name and
/// no DOS name holds a "?", so a name with such a character is no DOS name
/// (it goes by an alias), and no two Windows names have the same bytes.
std::string DosBytesOf(std::wstring_view name);

/// The Windows name whose bytes are `bytes`, as DosBytesOf gives them; a
/// DOS name's bytes 80h to FFh are the glyphs of code page 437.
std::wstring WindowsNameOf(std::string_view bytes);

/// A Windows path or name in UTF-8, for messages and settings read back.
std::string Utf8Of(std::wstring_view text);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_HOST_NAMES_H_
