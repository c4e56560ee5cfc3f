#include "rtf_writer.h"

#include <array>
#include <string_view>

namespace sobesednik {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans Serif;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
constexpr std::string_view kParagraph = "\\par\r\n";
constexpr std::string_view kFooter = "}\r\n";

// The RTF text of every byte: itself, an escaped symbol, or "\'hh".
struct EscapeTable {
  std::array<std::array<char, 4>, 256> text{};
  std::array<unsigned char, 256> length{};

  EscapeTable() {
    constexpr char kHex[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      auto& t = text[b];
      if (b < 0x20 || b >= 0x80) {
        t = {'\\', '\'', kHex[b >> 4], kHex[b & 15]};
        length[b] = 4;
      } else if (b == '\\' || b == '{' || b == '}') {
        t = {'\\', static_cast<char>(b), 0, 0};
        length[b] = 2;
      } else {
        t = {static_cast<char>(b), 0, 0, 0};
        length[b] = 1;
      }
    }
  }
};

}  // namespace

std::string writeRtfLines(const std::vector<std::string>& lines) {
  static const EscapeTable escapes;
  std::size_t size = kHeader.size() + kFooter.size();
  for (const std::string& line : lines) size += kParagraph.size() + 4 * line.size();
  std::string rtf;
  rtf.reserve(size);
  rtf += kHeader;
  for (const std::string& line : lines) {
    for (char c : line) {
      auto b = static_cast<unsigned char>(c);
      rtf.append(escapes.text[b].data(), escapes.length[b]);
    }
    rtf += kParagraph;
  }
  rtf += kFooter;
  return rtf;
}

}  // namespace sobesednik
