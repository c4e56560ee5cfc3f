#include "keyword_stage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base_names.h"
#include "key_line.h"
#include "keyword_scan.h"
#include "reply_blanks.h"
#include "user_name.h"

namespace sobesednik {
namespace {

// The blank at the end of a key that learns a name, in both spellings that
// such a key may have.
constexpr std::string_view kNameKeyEnds[] = {"{\xC8\xCC\xDF}", kNameBlank};  // {ИМЯ}, {имя}

// A key line that learns a name and holds for the input.
struct NameHit {
  std::size_t line = 0;
  std::size_t keyAt = 0;   // where the key's text starts in the input
  std::size_t nameAt = 0;  // where the name starts in the input
  std::size_t nameLength = 0;
};

std::string_view keyOf(std::string_view line) {
  return line.substr(0, findKeyDelimiter(line));
}

bool learnsName(std::string_view line) {
  return nameKeyText(keyOf(line)).has_value();
}

// The first line from `from` on with replies whose key the keyword scan
// finds in `phraseKey` and that learns no name: for an input that holds a
// key that learns a name as typed, blank and all, which names no one.
std::optional<std::size_t> firstPlainKeywordLine(const LineList& words, std::size_t from,
                                                 std::string_view phraseKey) {
  return words.findLine(from, [&](std::string_view line) {
    if (!hasReplies(line)) return false;
    const std::string_view key = keyOf(line);
    return !nameKeyText(key) && wordKeyFound(key, phraseKey);
  });
}

// The first key line above `before` (any line when nullopt) that learns a
// name from the input. A key «TEXT{ИМЯ}» holds where the input holds TEXT
// followed, after any spaces, by a name; the key index finds such a key as
// a key of the input up to the end of TEXT with the blank put after it.
std::optional<NameHit> firstNameHit(KeyIndex& index, const LineList& words,
                                    std::string_view phraseKey, std::string_view raw,
                                    std::optional<std::size_t> before) {
  std::optional<NameHit> best;
  std::string probe;
  for (std::size_t nameAt = 1; nameAt < raw.size(); ++nameAt) {
    const std::size_t nameLength = nameLengthAt(raw, nameAt);
    if (nameLength == 0) continue;
    std::size_t spaces = nameAt;
    while (spaces > 0 && phraseKey[spaces - 1] == ' ') --spaces;
    for (std::size_t textEnd = spaces; textEnd <= nameAt; ++textEnd) {
      for (const std::string_view blank : kNameKeyEnds) {
        probe.assign(phraseKey.substr(0, textEnd));
        probe += blank;
        const std::optional<std::size_t> line = index.keywordLine(probe);
        if (!line || (before && *line >= *before) || (best && *line >= best->line)) continue;
        const std::optional<std::string_view> text = nameKeyText(keyOf(words.line(*line)));
        if (!text || text->size() > textEnd || !keyOf(words.line(*line)).ends_with(blank) ||
            phraseKey.substr(textEnd - text->size(), text->size()) != *text)
          continue;
        best = NameHit{*line, textEnd - text->size(), nameAt, nameLength};
      }
    }
  }
  return best;
}

// The draws of the line's replies that may answer: every draw when no reply
// holds «{имя}»; else, with a name known, those that hold it, and without
// one, those that do not. The draws count over the line's ";" as the pick
// of a reply does; an empty result means none may answer.
std::vector<std::size_t> usableDraws(std::string_view line, std::size_t delimiter,
                                     std::size_t terminators, bool nameKnown) {
  std::vector<std::size_t> draws;
  const bool anyNameBlank = line.find(kNameBlank, delimiter + 1) != std::string_view::npos;
  for (std::size_t r = 1; r <= std::max<std::size_t>(terminators, 1); ++r)
    if (!anyNameBlank || holdsNameBlank(replyAt(line, delimiter, r)) == nameKnown)
      draws.push_back(r);
  return draws;
}

}  // namespace

StageOutcome keywordStage(StageContext& context) {
  LineList& words = context.lists.words;
  context.folder.load(kWordsDat, words);
  const std::string& phraseKey = context.values.PhraseKey;
  std::optional<std::size_t> hit = context.lists.wordsIndex.keywordLine(phraseKey);
  if (hit && learnsName(words.line(*hit))) hit = firstPlainKeywordLine(words, *hit + 1, phraseKey);
  const std::optional<NameHit> named =
      firstNameHit(context.lists.wordsIndex, words, phraseKey, context.values.raw, hit);
  if (named) hit = named->line;
  if (!hit) return StageOutcome::kPassesOn;

  // A key that learns a name keeps it at once, so that its reply may use it.
  ConversationState& state = context.state;
  std::optional<std::string> name;
  if (named) {
    name = knownName(context.folder, context.lists.name);
    const std::string learned =
        asName(std::string_view(context.values.raw).substr(named->nameAt, named->nameLength));
    if (name != learned) {
      Lesson& lesson = context.result.lesson;
      lesson.nameChanged = true;
      lesson.nameBefore = name;
      lesson.nameLearned = learned;
      keepName(context.folder, context.lists.name, learned);
      name = learned;
    }
    state.learnedName = learned;
    state.learnedNameFrom = context.values.Phrase;
  }

  const std::string_view line = words.line(*hit);
  const std::size_t delimiter = findKeyDelimiter(line);
  const auto terminators = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
  std::size_t r = 0;
  if (line.find(kNameBlank, delimiter + 1) == std::string_view::npos) {
    r = 1 + context.random.below(terminators);
  } else {
    if (!named) name = knownName(context.folder, context.lists.name);
    const std::vector<std::size_t> draws =
        usableDraws(line, delimiter, terminators, name.has_value());
    // Only replies that need a name the base does not know: the memory stage answers.
    if (draws.empty()) return StageOutcome::kPassesOn;
    r = draws[context.random.below(draws.size())];
  }
  const std::string_view written = replyAt(line, delimiter, r);

  ReplyOrigin& origin = context.result.origin;
  if (holdsBlank(written)) {
    if (!name && holdsNameBlank(written)) name = knownName(context.folder, context.lists.name);
    state.LastReply =
        fillBlanks(written, context.folder.env().localTime(), name.value_or(""), &origin.blanks);
    if (name && *name == state.learnedName) origin.nameFrom = state.learnedNameFrom;
  } else {
    state.LastReply = std::string(written);
  }
  context.result.source = ReplySource::kKeyword;
  origin.source = ReplySource::kKeyword;
  origin.file = kWordsDat;
  origin.line = *hit;
  origin.lineText = std::string(line);
  origin.written = std::string(written);
  origin.key = std::string(line.substr(0, delimiter));
  if (named) {
    origin.keyAt = named->keyAt;
    origin.heldLength = named->nameAt + named->nameLength - named->keyAt;
  } else {
    origin.keyAt = wordKeyFoundAt(origin.key, phraseKey);
    origin.heldLength = keyPattern(origin.key).word.size();
  }
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
