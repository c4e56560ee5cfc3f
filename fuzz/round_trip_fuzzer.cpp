// Fuzzes the round trip of a save and a load: any list of lines written as
// RTF and read again must give exactly the same lines.
//
// The input is the list of lines: it is split at every LF (so "a\nb" is two
// lines and "a\n" is "a" and an empty line), and CR bytes are dropped, since
// no line can hold a line break; an empty input is no lines, and "\r" alone
// one empty line.
//
// Checked for every list: the document in one string and in pieces through a
// sink are the same; it is RTF of 7-bit bytes; readRtfLines() and
// decodeBaseFile() give back the lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base_file.h"
#include "fuzz_check.h"
#include "rtf_reader.h"
#include "rtf_writer.h"

namespace sobesednik::fuzz {
namespace {

Lines linesOf(std::string_view input) {
  Lines lines;
  if (input.empty()) return lines;
  lines.emplace_back();
  for (char c : input) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace
}  // namespace sobesednik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sobesednik;
  using namespace sobesednik::fuzz;
  const Lines lines = linesOf(std::string_view(reinterpret_cast<const char*>(data), size));

  const std::string rtf = writeRtfLines(lines);
  std::string pieces;
  const bool complete = writeRtfLines(lines, [&pieces](std::string_view piece) {
    pieces += piece;
    return true;
  });
  require(complete, "writeRtfLines stopped though its sink took every piece");
  require(pieces == rtf, "the document in pieces differs from the document in one string");

  require(isRtf(rtf), "the saved document does not begin with {\\rtf: " +
                          quoted(std::string_view(rtf).substr(0, 16)));
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    auto b = static_cast<unsigned char>(rtf[i]);
    if (!(b == '\r' || b == '\n' || (b >= 0x20 && b < 0x80)))
      fail("the saved document holds the raw byte " + quoted(rtf.substr(i, 1)) + " at " +
           std::to_string(i));
  }

  requireSameLines(lines, readRtfLines(rtf), "round trip through writeRtfLines and readRtfLines");
  requireSameLines(lines, decodeBaseFile(rtf), "round trip through decodeBaseFile");
  return 0;
}
