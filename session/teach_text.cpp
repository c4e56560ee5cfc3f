/*
 * readTeachText strips a UTF-8 byte order mark and splits the text into lines, numbering every
 * line including empty ones. Each non-empty line goes either into the Windows-1251 lines or into
 * refused. teachSummaryMessage joins the summary lines with at most kRefusedLinesShown refusals.
 */
#include "teach_text.h"

#include "plain_text.h"
#include "texts.h"
#include "typed_line.h"

namespace sobesednik {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TeachText readTeachText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  TeachText text;
  std::size_t number = 0;
  for (std::string& line : splitPlainText(bytes)) {
    // Empty lines are counted too, so that the numbers match the file's own lines.
    ++number;
    if (line.empty()) continue;
    TypedLine typed = typeLine(line);
    if (typed.bytes) {
      text.lines.push_back({number, std::move(*typed.bytes)});
    } else {
      text.refused.push_back({number, typed.notUtf8, std::move(typed.missing)});
    }
  }
  return text;
}

std::string refusedLineText(const RefusedLine& line) {
  return line.notUtf8 ? text::teachLineNotUtf8(line.number)
                      : text::teachLineCharacterMissing(line.number, line.character);
}

std::string teachSummaryMessage(const TeachSummary& summary,
                                const std::vector<RefusedLine>& refused, double seconds) {
  std::vector<std::string> lines = text::teachSummary(summary, refused.size(), seconds);
  // Every refused line is counted in the summary, but only the first are named: with 8 refused,
  // all 8 are counted and 5 are named.
  for (std::size_t i = 0; i < refused.size() && i < kRefusedLinesShown; ++i)
    lines.push_back(refusedLineText(refused[i]));
  std::string message;
  for (const std::string& line : lines) {
    // A newline goes only between lines; the message has no trailing one.
    if (!message.empty()) message += '\n';
    message += line;
  }
  return message;
}

}  // namespace sobesednik
