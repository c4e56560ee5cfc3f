/*
 * Two thin entry points: a prefix test for RTF, and a fresh RtfParser for each read.
 */
#include "rtf_reader.h"

#include "rtf_parser.h"

namespace sobesednik {

bool isRtf(std::string_view data) {
  return data.starts_with("{\\rtf");
}

std::vector<std::string> readRtfLines(std::string_view rtf) {
  return RtfParser(rtf).read();
}

}  // namespace sobesednik
