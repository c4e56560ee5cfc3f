#include "forget_lesson.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base_names.h"
#include "key_line.h"
#include "user_name.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;

// The newest line of `lines` (line 0 included) that `matches`.
template <typename Match>
std::optional<std::size_t> newestLine(const Lines& lines, Match&& matches) {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (matches(lines[i])) return i;
  return std::nullopt;
}

bool hasKey(std::string_view line, std::string_view key) {
  return learningKey(line) == key;
}

// Removes the reply attached to `key`'s line and puts the line back where it
// stood. The line that ends with the reply is taken first, then any with the
// reply after its key; line 0, the header, is never a key line.
bool removeAttachedReply(Lines& lines, const Lesson& lesson) {
  const std::string_view reply = lesson.attachedReply;
  // Where the reply starts in line i, when line i has the key and holds the
  // reply after it; `atEnd` asks for it as the line's last text.
  auto replyIn = [&](std::size_t i, bool atEnd) -> std::optional<std::size_t> {
    const std::string& line = lines[i];
    if (!hasKey(line, lesson.attachedKey)) return std::nullopt;
    const std::size_t at =
        atEnd ? (line.ends_with(reply) ? line.size() - reply.size() : std::string::npos)
              : line.rfind(reply);
    if (at == std::string::npos || at <= findKeyDelimiter(line)) return std::nullopt;
    return at;
  };
  for (const bool atEnd : {true, false}) {
    for (std::size_t i = lines.size(); i-- > 1;) {
      const std::optional<std::size_t> at = replyIn(i, atEnd);
      if (!at) continue;
      std::string line = std::move(lines[i]);
      line.erase(*at, reply.size());
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      const std::size_t back = std::min(lesson.attachedFrom, lines.size());
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(back), std::move(line));
      return true;
    }
  }
  return false;
}

// The lines of the file `name`, loaded into `list`.
Lines linesOf(BaseFolder& folder, std::string_view name, LineList& list) {
  folder.load(name, list);
  return list.lines();
}

void save(BaseFolder& folder, std::string_view name, LineList& list, Lines lines) {
  list.assign(std::move(lines), std::nullopt);
  folder.save(name, list);
}

}  // namespace

ForgetOutcome forgetLesson(BaseFolder& folder, BaseLists& lists, const Lesson& lesson) {
  ForgetOutcome outcome;
  if (lesson.keyLearned() || lesson.replyAttached()) {
    Lines words = linesOf(folder, kWordsDat, lists.words);
    bool changed = false;
    // The reply first: it was attached after the key line was added.
    if (lesson.replyAttached()) {
      outcome.replyGone = removeAttachedReply(words, lesson);
      outcome.replyMissing = !outcome.replyGone;
      changed = outcome.replyGone;
    }
    if (lesson.keyLearned()) {
      const std::string_view key =
          std::string_view(lesson.keyLine).substr(0, lesson.keyLine.size() - 1);
      if (auto i = newestLine(words, [&](const std::string& l) { return l == lesson.keyLine; })) {
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(*i));
        outcome.keyGone = changed = true;
      } else if (newestLine(words, [&](const std::string& l) { return hasKey(l, key); })) {
        outcome.keyKept = true;
      } else {
        outcome.keyMissing = true;
      }
    }
    if (changed) save(folder, kWordsDat, lists.words, std::move(words));
  }
  if (lesson.filed()) {
    LineList& list = lists.memory(lesson.filedIn);
    Lines lines = linesOf(folder, lesson.filedIn, list);
    if (auto i = newestLine(lines, [&](const std::string& l) { return l == lesson.filedLine; })) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*i));
      save(folder, lesson.filedIn, list, std::move(lines));
      outcome.filedLineGone = true;
    } else {
      outcome.filedLineMissing = true;
    }
  }
  if (lesson.nameChanged) {
    if (knownName(folder, lists.name) == lesson.nameLearned) {
      keepName(folder, lists.name, lesson.nameBefore);
      outcome.nameGone = true;
    } else {
      outcome.nameMissing = true;
    }
  }
  return outcome;
}

}  // namespace sobesednik
