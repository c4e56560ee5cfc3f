/*
 * Converts between Windows-1251 bytes, Unicode and UTF-8 through one pair of tables, built on
 * first use from the system's decoding of code page 1251, and caches other single-byte code pages
 * on request. Encoding into bytes is left to encodeCp1251, whose returned offset (npos when the
 * whole text converted) drives both utf8ToCp1251 and firstCharacterNotInCp1251.
 */
#include "cp1251.h"

#include <map>
#include <mutex>
#include <vector>

#include "code_page.h"

namespace sobesednik {
namespace {

// Holds both directions of the code page; fromBmp has one slot per character below U+10000, so a
// lookup is a single index.
struct Cp1251Tables {
  std::array<char32_t, 256> toUnicode{};
  // Byte of each character of the Basic Multilingual Plane, -1 where none.
  std::vector<short> fromBmp = std::vector<short>(0x10000, -1);

  Cp1251Tables() {
    toUnicode = *decodeCodePageBytes(1251);
    // The loop below skips 0x98, so U+0098 never encodes back; where two bytes decode to one
    // character, the higher byte is the one kept.
    toUnicode[0x98] = 0x98;
    for (int b = 0; b < 256; ++b)
      if (b != 0x98 && toUnicode[b] < 0x10000) fromBmp[toUnicode[b]] = static_cast<short>(b);
  }
};

const Cp1251Tables& tables() {
  static const Cp1251Tables instance;
  return instance;
}

// Appends the UTF-8 form of the character `ch` of the BMP to `out`.
void appendUtf8(char32_t ch, std::string& out) {
  // Example: U+0410 takes the two-byte branch, where 0xC0|(0x410>>6) gives 0xD0 and
  // 0x80|(0x410&0x3F) gives 0x90.
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

char32_t cp1251ToUnicode(unsigned char byte) {
  return tables().toUnicode[byte];
}

std::optional<unsigned char> unicodeToCp1251(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x10000) return std::nullopt;
  short byte = tables().fromBmp[ch];
  if (byte < 0) return std::nullopt;
  return static_cast<unsigned char>(byte);
}

std::string cp1251ToUtf8(std::string_view bytes) {
  const std::array<char32_t, 256>& toUnicode = tables().toUnicode;
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) appendUtf8(toUnicode[static_cast<unsigned char>(byte)], out);
  return out;
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (encodeCp1251(utf8, &out) != std::string_view::npos) return std::nullopt;
  return out;
}

std::optional<std::string> firstCharacterNotInCp1251(std::string_view utf8) {
  std::string out;
  const std::size_t offending = encodeCp1251(utf8, &out);
  if (offending == std::string_view::npos) return std::nullopt;
  // Take the whole UTF-8 sequence that starts at the offending byte.
  const std::string_view rest = utf8.substr(offending);
  // Takes the continuation bytes (10xxxxxx) after the first byte, at most four bytes in all and
  // never past the end of the text.
  std::size_t length = 1;
  while (length < rest.size() && length < 4 &&
         (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
    ++length;
  return std::string(rest.substr(0, length));
}

std::optional<std::array<char32_t, 256>> singleByteCodePage(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::optional<std::array<char32_t, 256>>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(codePage);
  if (it == cache.end()) {
    auto table = decodeCodePageBytes(codePage);
    // A multi-byte code page decodes no lone lead byte; refuse those.
    if (table) {
      int unassigned = 0;
      for (char32_t c : *table) unassigned += c == kUnassigned;
      // A table with more than 32 unassigned bytes is taken as a multi-byte code page and refused;
      // the refusal is cached too, so the system is asked once per code page.
      if (unassigned > 32) table.reset();
    }
    it = cache.emplace(codePage, table).first;
  }
  return it->second;
}

}  // namespace sobesednik
