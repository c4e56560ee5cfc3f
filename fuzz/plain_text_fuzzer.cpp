// Fuzzes the plain-text form of a Base file: arbitrary bytes split into lines
// at CR LF, a lone CR and a lone LF.
//
// Checked for every input:
// - no line holds a CR or LF;
// - the lines followed by LF give back the input with each of its line breaks
//   written as LF, the last line without one when the input does not end in a
//   break (so an input with LF breaks only is given back exactly);
// - the lines written with CR LF, LF or CR after each are split into the
//   same lines again;
// - a Base file's content that is no RTF is read as this plain text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base_file.h"
#include "fuzz_check.h"
#include "plain_text.h"
#include "rtf_reader.h"

namespace sobesednik::fuzz {
namespace {

// The input with each of its line breaks (CR LF, lone CR, lone LF) as LF.
std::string breaksAsLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string joined(const Lines& lines, std::string_view lineBreak) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += lineBreak;
  }
  return out;
}

}  // namespace
}  // namespace sobesednik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sobesednik;
  using namespace sobesednik::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const Lines lines = splitPlainText(input);
  requireSaneLines(lines, input.size(), "splitPlainText");

  const std::string lf = breaksAsLf(input);
  std::string expected = joined(lines, "\n");
  if (!input.empty() && input.back() != '\r' && input.back() != '\n') expected.pop_back();
  require(expected == lf, "the lines followed by LF, " + quoted(expected) +
                              ", are not the input with LF breaks, " + quoted(lf));
  if (input.find('\r') == std::string_view::npos)
    require(expected == input, "an input with LF breaks only is not given back exactly");

  for (std::string_view lineBreak : {"\r\n", "\n", "\r"})
    requireSameLines(lines, splitPlainText(joined(lines, lineBreak)),
                     "the lines written with " + quoted(lineBreak) + " after each and split again");

  if (!isRtf(input))
    requireSameLines(lines, decodeBaseFile(input), "decodeBaseFile of a content that is no RTF");
  return 0;
}
