// How the 8-bit characters of an RTF document become Windows-1251 bytes: a
// map of all 256 bytes for each code page that the document or its fonts
// name, and the code page that a font's character set implies.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace sobesednik {

// The code page of a font without one of its own: the document's.
inline constexpr int kRtfDocumentCodePage = 0;

// The code page of a document that declares none (no "\ansicpg").
inline constexpr int kRtfDefaultCodePage = 1251;

// The code page that a font character set (\fcharsetN) implies; ANSI (0) is
// Western whatever the document declares, as in Windows. Default (1), symbol
// and unknown charsets give kRtfDocumentCodePage.
// Example: rtfCodePageOfCharset(204) == 1251.
int rtfCodePageOfCharset(long charset);

// How a byte of one code page becomes a Windows-1251 byte: "?" where
// Windows-1251 lacks the character, as a rich-edit control storing the text
// in Windows-1251 would make it.
struct RtfByteMap {
  std::array<unsigned char, 256> to{};
  // For the hot path: what a byte of an escape gives, and what a byte of the
  // text itself gives; -1 where the slow path must decide (a byte that becomes
  // CR or LF ends the line instead of joining it, and a byte that RTF gives a
  // meaning of its own is no text).
  std::array<std::int16_t, 256> escaped{};
  std::array<std::int16_t, 256> plain{};
};

// The maps of one document's code pages, each made once when first asked for.
class RtfByteMaps {
 public:
  // The map of Windows-1251 itself: every byte stays.
  static const RtfByteMap& identity();

  // The map of `codePage`; identity() for Windows-1251, for a code page that
  // is unknown or not of single bytes (taken as Windows-1251). The map stays
  // valid as long as this object. Throws std::bad_alloc.
  const RtfByteMap& forCodePage(int codePage);

 private:
  std::map<int, RtfByteMap> maps_;
};

}  // namespace sobesednik
