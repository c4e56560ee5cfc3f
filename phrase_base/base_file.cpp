/*
 * Picks the RTF reader when isRtf accepts the content, else splits plain text, and returns the
 * lines.
 */
#include "base_file.h"

#include "plain_text.h"
#include "rtf_reader.h"

namespace sobesednik {

std::vector<std::string> decodeBaseFile(std::string_view content) {
  return isRtf(content) ? readRtfLines(content) : splitPlainText(content);
}

}  // namespace sobesednik
