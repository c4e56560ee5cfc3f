// What the conversions of cp1251.h take from the system (code_page_iconv.cpp
// on POSIX, code_page_windows.cpp on Windows). Both give the same answers: a
// byte that glibc's iconv leaves unassigned is unassigned on Windows too.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

inline constexpr char32_t kUnassigned = 0xFFFD;

// The Unicode character of each byte of the code page `codePage` taken
// alone, kUnassigned for a byte it leaves unassigned or that starts a
// character of more bytes. nullopt when the system does not know the page.
std::optional<std::array<char32_t, 256>> decodeCodePageBytes(int codePage);

// Appends `utf8` as Windows-1251 bytes to `*out`. Returns std::string_view::npos
// when all of it converted, else the offset of the first byte of the first
// sequence that is no valid UTF-8 or is a character Windows-1251 does not hold
// (U+0098 among them); `*out` then holds part of the text. Replaces nothing.
std::size_t encodeCp1251(std::string_view utf8, std::string* out);

}  // namespace sobesednik
