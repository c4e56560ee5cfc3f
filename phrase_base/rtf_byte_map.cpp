#include "rtf_byte_map.h"

#include <optional>

#include "cp1251.h"

namespace sobesednik {
namespace {

constexpr int kWindows1251 = 1251;

// Bytes that stand for themselves in RTF text.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c)
    plain[c] = c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
  return plain;
}();

// Fills the hot path's tables from `map.to`.
void finish(RtfByteMap& map) {
  for (int b = 0; b < 256; ++b) {
    const bool breaksLine = map.to[b] == '\r' || map.to[b] == '\n';
    map.escaped[b] = breaksLine ? std::int16_t{-1} : std::int16_t{map.to[b]};
    map.plain[b] = kPlain[b] ? map.escaped[b] : std::int16_t{-1};
  }
}

}  // namespace

// Writers give Cyrillic text a font of charset 204, and LibreOffice writes the
// fallback of a "\uN" in a charset-0 font in Western bytes ("caf\u233\'e9").
int rtfCodePageOfCharset(long charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 77:
      return 10000;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return kRtfDocumentCodePage;
  }
}

const RtfByteMap& RtfByteMaps::identity() {
  static const RtfByteMap map = [] {
    RtfByteMap m{};
    for (int b = 0; b < 256; ++b) m.to[b] = static_cast<unsigned char>(b);
    finish(m);
    return m;
  }();
  return map;
}

const RtfByteMap& RtfByteMaps::forCodePage(int codePage) {
  if (codePage == kWindows1251) return identity();
  auto it = maps_.find(codePage);
  if (it != maps_.end()) return it->second;
  std::optional<std::array<char32_t, 256>> table = singleByteCodePage(codePage);
  if (!table) return identity();
  RtfByteMap map{};
  for (int b = 0; b < 256; ++b) {
    std::optional<unsigned char> byte = unicodeToCp1251((*table)[b]);
    map.to[b] = byte ? *byte : '?';
  }
  finish(map);
  return maps_.emplace(codePage, map).first->second;
}

}  // namespace sobesednik
