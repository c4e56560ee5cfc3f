// Fuzzes the load of a Base file: arbitrary bytes as an RTF document and as a
// Base file's content.
//
// An input that begins with "{\rtf" is read as it stands. Any other input is
// also read as the body of a document: its first byte picks one of the
// headers below (the code pages and font tables of real writers) and the rest
// follows it, so that mutations reach the text and not only the opening.
//
// Beyond the promises of every reader (no CR or LF in a line, no more text
// than input), each document is checked against itself in two ways:
// - hot path against slow path: a text run right after the fallback of a
//   "\uN" is copied character by character, one after an empty group by the
//   fast loop for runs of text and "\'hh" escapes; "\u65?" + body and
//   "\u65{}" + body must give the same lines;
// - cut documents: cut anywhere but in the name or number of a control word
//   (before a byte other than a letter, digit or "-"), a document gives the
//   lines of the whole one up to the cut, the last of them possibly shorter.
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

// Openings of documents, each ending in the document's text with "\uc1" in
// effect and no fallback pending, as the hot-path check needs.
constexpr std::string_view kHeaders[] = {
    // Our own saves and a rich-edit control: Windows-1251 throughout.
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans "
    "Serif;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs16 ",
    // A Western document with a Cyrillic font that the body may select.
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Arial;}{\\f1\\fnil\\fcharset204 "
    "Arial CYR;}{\\f2\\fnil\\cpg866 Terminal;}}\r\n\\pard ",
    // LibreOffice: no code page, fonts \fcharset0, text in a group.
    "{\\rtf1\\ansi\\deff3\\adeflang1025{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0 Liberation "
    "Serif{\\*\\falt Times New Roman};}}{\\*\\generator LibreOffice/7.4}\\pard\\plain {\\loch\r\n",
    // AbiWord under a Russian locale.
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n{\\fonttbl\r\n{\\f0\\fnil\\fcharset204 "
    "Serif;}}\r\n\\pard\\plain{\\f0{\\*\\listtag0}",
    // A DOS code page.
    "{\\rtf1\\ansi\\ansicpg866 ",
    // EBCDIC: bytes of the text that become CR and LF, and "\\", "{", "}" that
    // stand for other characters there.
    "{\\rtf1\\ansi\\ansicpg500 ",
    // A bare opening.
    "{\\rtf1 ",
};
constexpr std::size_t kHeaderCount = sizeof kHeaders / sizeof kHeaders[0];

// The character "A" followed by the body, once so that the body's first run
// is skipped into as a fallback (slow path), once after an empty group
// (hot path).
void checkHotPathAgainstSlowPath(std::string_view header, std::string_view body) {
  const std::string slow = std::string(header) + "\\u65?" + std::string(body);
  const std::string hot = std::string(header) + "\\u65{}" + std::string(body);
  requireSameLines(readRtfLines(hot), readRtfLines(slow),
                   "hot path (after \"\\u65{}\") against slow path (after \"\\u65?\")");
}

// Whether a document may be cut before `c` without cutting a control word's
// name or number short, which would change what the word means.
bool cutsNoWord(char c) {
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-');
}

// Cuts `rtf` at up to eight places spread over it.
void checkCutDocuments(std::string_view rtf, const Lines& whole) {
  constexpr std::size_t kCuts = 8;
  std::size_t cuts[kCuts];
  std::size_t found = 0;
  const std::size_t step = rtf.size() / kCuts + 1;
  for (std::size_t from = 0; from < rtf.size() && found < kCuts; from += step) {
    std::size_t at = from;
    while (at < rtf.size() && !cutsNoWord(rtf[at])) ++at;
    if (at == rtf.size()) break;
    if (found == 0 || cuts[found - 1] != at) cuts[found++] = at;
  }
  for (std::size_t i = 0; i < found; ++i) {
    const Lines cut = readRtfLines(rtf.substr(0, cuts[i]));
    const std::string what = "document cut to " + std::to_string(cuts[i]) + " of " +
                             std::to_string(rtf.size()) + " bytes";
    if (cut.size() > whole.size())
      fail(what + " has more lines than the whole: " + firstDifference(whole, cut));
    for (std::size_t j = 0; j + 1 < cut.size(); ++j)
      if (cut[j] != whole[j]) fail(what + ": " + firstDifference(whole, cut));
    if (!cut.empty() && !whole[cut.size() - 1].starts_with(cut.back()))
      fail(what + ": its last line " + quoted(cut.back()) + " does not begin line " +
           std::to_string(cut.size() - 1) + " of the whole, " + quoted(whole[cut.size() - 1]));
  }
}

void checkDocument(std::string_view rtf) {
  const Lines lines = readRtfLines(rtf);
  requireSaneLines(lines, rtf.size(), "readRtfLines");
  checkCutDocuments(rtf, lines);
}

}  // namespace
}  // namespace sobesednik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sobesednik;
  using namespace sobesednik::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input as a Base file's content: RTF or plain text by its opening.
  const Lines decoded = decodeBaseFile(input);
  requireSaneLines(decoded, input.size(), "decodeBaseFile");
  requireSameLines(isRtf(input) ? readRtfLines(input) : splitPlainText(input), decoded,
                   "decodeBaseFile against the reader of its form");

  // The input as an RTF document, whatever its opening.
  checkDocument(input);

  // The input as the body of a document.
  if (!isRtf(input) && !input.empty()) {
    const std::string_view header = kHeaders[data[0] % kHeaderCount];
    const std::string_view body = input.substr(1);
    checkDocument(std::string(header) + std::string(body));
    checkHotPathAgainstSlowPath(header, body);
  }
  return 0;
}
