#include "learning_stage.h"

#include <cassert>
#include <optional>

#include "base_names.h"
#include "key_search.h"

namespace sobesednik {
namespace {

// The phrase buffer's searches and changes, through its key index when the
// stage has one.
class Words {
 public:
  explicit Words(StageContext& context) : lines_(context.phraseBuffer), index_(context.keyIndex) {
    assert(index_ == nullptr || &index_->lines() == &lines_);
  }
  LineList& lines() { return lines_; }

  std::optional<std::size_t> keyLine(std::string_view key) {
    return index_ != nullptr ? index_->keyLine(key) : firstKeyLine(lines_, key);
  }
  void add(std::string text) {
    if (index_ != nullptr) {
      index_->add(std::move(text));
    } else {
      lines_.add(std::move(text));
    }
  }
  void remove(std::size_t i) {
    if (index_ != nullptr) {
      index_->remove(i);
    } else {
      lines_.remove(i);
    }
  }

 private:
  LineList& lines_;
  KeyIndex* index_;
};

}  // namespace

StageOutcome learningStage(StageContext& context) {
  const std::string& phraseKey = context.values.PhraseKey;
  const std::string& prevReplyKey = context.state.PrevReplyKey;
  BaseFolder& folder = context.folder;
  Words words(context);

  folder.load(kWordsDat, words.lines());
  if (words.keyLine(phraseKey)) return StageOutcome::kEndsPipeline;

  words.add(phraseKey + "^");
  folder.save(kWordsDat, words.lines());
  context.report.keyLearned = true;
  folder.load(kWordsDat, words.lines());

  if (prevReplyKey.empty()) return StageOutcome::kEndsPipeline;
  const std::optional<std::size_t> found = words.keyLine(prevReplyKey);
  if (!found) return StageOutcome::kEndsPipeline;

  folder.load(kWordsDat, words.lines());
  std::string extended = words.lines().line(*found);
  words.remove(*found);
  extended += context.values.Phrase;
  extended += ';';
  words.add(std::move(extended));
  folder.save(kWordsDat, words.lines());
  context.report.replyAttached = true;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
