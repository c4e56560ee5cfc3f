// Windows-1251, the one encoding of the system's text, and its conversion to
// and from Unicode. Every conversion goes through these functions, so the
// window and the terminal front end turn text into bytes the same way; what
// they take from the system (glibc iconv, or Windows' own code pages) is in
// code_page.h, and both systems answer alike.
//
// The one byte that Windows-1251 leaves unassigned, 0x98, is shown as U+0098
// so that every byte of a Base file can be displayed; text typed by a user is
// never turned into it, on either system.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

// The Unicode character of a Windows-1251 byte (U+0098 for 0x98).
char32_t cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a Unicode character, or nullopt when the code page
// does not hold it (U+0098 included).
std::optional<unsigned char> unicodeToCp1251(char32_t ch);

// Windows-1251 bytes as UTF-8 text. Never fails.
std::string cp1251ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1251 bytes; nullopt when the text is not valid UTF-8
// or holds a character that Windows-1251 does not hold. Nothing is replaced.
std::optional<std::string> utf8ToCp1251(std::string_view utf8);

// True when `text` is valid UTF-8.
bool isValidUtf8(std::string_view text);

// The first character of `utf8` that Windows-1251 cannot hold, as UTF-8, or
// nullopt when the whole text converts. An invalid byte sequence is returned
// as the offending bytes.
std::optional<std::string> firstCharacterNotInCp1251(std::string_view utf8);

// The Unicode characters of the 256 bytes of a single-byte code page that
// the system knows (1252: iconv's "CP1252"); U+FFFD marks an unassigned byte.
// nullopt when the system does not know the code page or it is not
// single-byte.
std::optional<std::array<char32_t, 256>> singleByteCodePage(int codePage);

}  // namespace sobesednik
