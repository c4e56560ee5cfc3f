/*
 * Each edit turns what a person wrote from UTF-8 into Windows-1251 through written() and checks it
 * by the line rules. It then hands the engine a LineChange: the file, the line's number, its text
 * as read, and the replacement (none for a removal). finish turns the engine's outcome into a
 * Result, reading the files again after a change or a line gone. A reply edit splits the key line
 * into its replies, removes or replaces one, and joins them again before going through change.
 * After a key line of Words.Dat changes, neverAnswers tells whether an earlier key hides it.
 */
#include "base_editor.h"

#include "base_file_error.h"
#include "base_line_rules.h"
#include "base_names.h"
#include "key_line.h"
#include "key_order.h"
#include "texts.h"
#include "typed_line.h"
#include "user_name.h"

namespace sobesednik {
namespace {

// The Windows-1251 bytes of what a person wrote, or why it cannot be written.
struct Written {
  std::optional<std::string> bytes;
  std::string refusal;
};

Written written(std::string_view utf8) {
  // A line break is refused before any conversion: no line of a Base file can hold one.
  if (utf8.find_first_of("\r\n") != std::string_view::npos) return {{}, text::lineBreakRefused()};
  TypedLine typed = typeLine(utf8);
  if (typed.bytes) return {std::move(typed.bytes), {}};
  // Text that is not UTF-8 is reported before a character that Windows-1251 lacks.
  return {{}, typed.notUtf8 ? text::lineNotUtf8() : text::lineCharacterMissing(typed.missing)};
}

}  // namespace

std::string BaseEditor::read() {
  try {
    // When readBase throws, reset is not reached. The failure comes back as message text, not as
    // an exception.
    browser_.reset(engine_.readBase());
  } catch (const BaseFileError& error) {
    return text::errorMessage(error);
  }
  return {};
}

std::string BaseEditor::search(std::string_view utf8) {
  Written query = written(utf8);
  if (!query.bytes) return query.refusal;
  browser_.search(*query.bytes);
  return {};
}

std::optional<BaseBrowser::Row> BaseEditor::lineRow(std::size_t row) const {
  if (row >= browser_.rowCount()) return std::nullopt;
  BaseBrowser::Row found = browser_.row(row);
  if (found.header) return std::nullopt;
  return found;
}

std::string_view BaseEditor::key(std::size_t row) const {
  const std::optional<BaseBrowser::Row> line = lineRow(row);
  if (!line || line->file != 0) return {};
  const std::size_t delimiter = findKeyDelimiter(line->text);
  // The key is a view into the browser's copy, valid until the next reset.
  return delimiter == std::string_view::npos ? std::string_view() : line->text.substr(0, delimiter);
}

std::vector<std::string_view> BaseEditor::replies(std::size_t row) const {
  const std::optional<BaseBrowser::Row> line = lineRow(row);
  if (!line || line->file != 0) return {};
  const std::size_t delimiter = findKeyDelimiter(line->text);
  if (delimiter == std::string_view::npos) return {};
  std::vector<std::string_view> pieces = splitReplies(line->text, delimiter);
  // Drops the empty piece after the final ";": "KEY^a;b;" gives "a" and "b".
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::string BaseEditor::neverAnswers(std::size_t line) const {
  constexpr std::size_t kWords = 0;  // Words.Dat among the browser's files
  if (line == 0 || line >= browser_.lineCount(kWords)) return {};
  const std::string_view text = browser_.line(kWords, line);
  if (!hasReplies(text)) return {};  // passed over by the keyword stage anyway
  const std::string_view key = text.substr(0, findKeyDelimiter(text));
  std::vector<std::string_view> earlier;
  std::vector<std::size_t> lines;
  // Keys and line numbers are gathered side by side, so the index that keyHiddenBy returns also
  // names the hiding key's line.
  for (std::size_t i = 1; i < line; ++i) {
    const std::string_view before = browser_.line(kWords, i);
    if (!hasReplies(before)) continue;
    earlier.push_back(before.substr(0, findKeyDelimiter(before)));
    lines.push_back(i);
  }
  const std::optional<std::size_t> by = keyHiddenBy(earlier, key);
  if (!by) return {};
  return text::keyNeverAnswers(key, earlier[*by], lines[*by]);
}

BaseEditor::Result BaseEditor::finish(const BaseEditOutcome& outcome, std::string_view file,
                                      std::string_view line, std::string_view done, bool keyLine) {
  using Kind = BaseEditOutcome::Kind;
  Result result;
  switch (outcome.kind) {
    case Kind::kDone:
      result.changed = true;
      result.notice = std::string(done);
      break;
    case Kind::kGone:
      result.notice = text::baseLineGone();
      break;
    // A kept last line and an existing key return without reading the files again, since nothing
    // was saved.
    case Kind::kLastLine:
      result.notice = text::lastLineKept(file);
      return result;
    case Kind::kKeyExists:
      // The key is taken from the line that was tried. An empty view is used when that line has no
      // delimiter.
      result.notice = text::keyExists(learningKey(line).value_or(std::string_view()), outcome.line);
      return result;
  }
  result.reread = true;
  // When reading again fails, `error` is set while `changed` may still be true.
  const std::string failure = read();
  if (!failure.empty()) {
    result.error = failure;
    return result;
  }
  // outcome.line is read against the files as they were just read again.
  if (result.changed && keyLine) {
    const std::string warning = neverAnswers(outcome.line);
    if (!warning.empty()) result.notice += " " + warning;
  }
  return result;
}

BaseEditor::Result BaseEditor::change(std::size_t row,
                                      const std::optional<std::string>& replacement,
                                      std::string_view done, bool keyLine) {
  Result result;
  const std::optional<BaseBrowser::Row> line = lineRow(row);
  if (!line) {
    result.notice = text::noLineChosen();
    return result;
  }
  const std::string_view file = BaseBrowser::files()[line->file];
  if (replacement) {
    // Only a replacement is checked; a removal (nullopt) passes straight to the engine.
    if (std::optional<std::string> why = refuseLine(file, *replacement)) {
      result.notice = std::move(*why);
      return result;
    }
  }
  // Both the line's number and its text as read go to the engine, which finds the line again by
  // its text.
  const LineChange lineChange{file, line->line, std::string(line->text), replacement};
  try {
    // The key-line warning applies only to Words.Dat, whatever `keyLine` the caller passed.
    return finish(engine_.changeLine(lineChange), file, replacement.value_or(""), done,
                  keyLine && file == kWordsDat);
  } catch (const BaseFileError& error) {
    result.error = text::errorMessage(error);
    return result;
  }
}

BaseEditor::Result BaseEditor::removeLine(std::size_t row) {
  return change(row, std::nullopt, text::lineRemoved());
}

BaseEditor::Result BaseEditor::replaceLine(std::size_t row, std::string_view utf8) {
  Written line = written(utf8);
  if (!line.bytes) return Result{false, false, std::move(line.refusal), {}};
  const std::optional<BaseBrowser::Row> at = lineRow(row);
  // A Words.Dat line is stored with its key folded to capitals and a final ";", and a Name.Dat
  // line through asName. change then checks this stored form.
  if (at && at->file == 0) line.bytes = keyLineAsStored(*line.bytes);
  if (at && BaseBrowser::files()[at->file] == kNameDat) line.bytes = asName(*line.bytes);
  return change(row, line.bytes, text::lineReplaced(), true);
}

BaseEditor::Result BaseEditor::removeReply(std::size_t row, std::size_t reply) {
  std::vector<std::string_view> pieces = replies(row);
  if (reply >= pieces.size()) return Result{false, false, text::noReplyChosen(), {}};
  // replies() was not empty, so the row is a key line of Words.Dat and lineRow holds a value.
  const std::string_view line = lineRow(row)->text;
  const std::size_t delimiter = findKeyDelimiter(line);
  // The line is split again, this time keeping the trailing empty piece. The index from replies()
  // still names the same reply, since that list only drops the last piece.
  std::vector<std::string_view> kept = splitReplies(line, delimiter);
  kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(reply));
  return change(row, joinReplies(line, delimiter, kept), text::replyRemoved());
}

BaseEditor::Result BaseEditor::replaceReply(std::size_t row, std::size_t reply,
                                            std::string_view utf8) {
  if (reply >= replies(row).size()) return Result{false, false, text::noReplyChosen(), {}};
  Written typed = written(utf8);
  if (!typed.bytes) return Result{false, false, std::move(typed.refusal), {}};
  // Only the new reply is checked here. The whole joined line is checked again in change through
  // refuseLine.
  if (std::optional<std::string> why = refuseReply(*typed.bytes))
    return Result{false, false, std::move(*why), {}};
  const std::string_view line = lineRow(row)->text;
  const std::size_t delimiter = findKeyDelimiter(line);
  std::vector<std::string_view> pieces = splitReplies(line, delimiter);
  pieces[reply] = *typed.bytes;
  return change(row, joinReplies(line, delimiter, pieces), text::replyReplaced());
}

BaseEditor::Result BaseEditor::addKey(std::string_view utf8) {
  Written line = written(utf8);
  if (!line.bytes) return Result{false, false, std::move(line.refusal), {}};
  const std::string stored = keyLineAsStored(*line.bytes);
  // The stored form is checked, not what was typed.
  if (std::optional<std::string> why = refuseKeyLine(stored))
    return Result{false, false, std::move(*why), {}};
  try {
    const BaseEditOutcome outcome = engine_.addKeyLine(stored);
    // The notice names the line at which the engine added the key.
    return finish(outcome, kWordsDat, stored, text::keyAdded(outcome.line), true);
  } catch (const BaseFileError& error) {
    return Result{false, false, {}, text::errorMessage(error)};
  }
}

}  // namespace sobesednik
