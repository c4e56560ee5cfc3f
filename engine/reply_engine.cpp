/*
 * Runs the say command, the idle remark and the Base edits of one engine over one folder. say
 * copies the input into SayValues, folds PhraseKey and normalizes Phrase. Then, under the folder
 * lock, it passes one StageContext through kStages until a stage ends the pipeline. The output
 * step reads LastReply and appends both lines to the dialogue. Edits go through changeTogether so
 * that their deferred saves are committed together, and lists_ is the cache that the engine's
 * loads fill.
 */
#include "reply_engine.h"

#include <stdexcept>

#include "base_names.h"
#include "idle_remark.h"
#include "keyword_stage.h"
#include "learning_stage.h"
#include "memory_stage.h"
#include "normalize.h"
#include "repeat_stage.h"
#include "rudeness_stage.h"
#include "stage.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

// The stages in their order; the first that ends the pipeline is the last to
// run. The learning stage always ends it.
constexpr Stage kStages[] = {
    repeatStage,    // Phrase == PrevPhrase          -> Povtor.Dat
    rudenessStage,  // a rude word in PhraseKey      -> X.Dat
    keywordStage,   // a key of Words.Dat in PhraseKey -> one of its replies
    memoryStage,    // always chooses: W1.Dat or W2.Dat; files the input
    learningStage,  // new key -> Words.Dat; Phrase attached to PrevReplyKey
};

}  // namespace

ReplyEngine::ReplyEngine(BaseFolder& folder, RandomSource& random, LockWait lockWait)
    : folder_(folder), random_(random), lockWait_(lockWait) {}

std::optional<SayResult> ReplyEngine::say(std::string_view raw) {
  // Returns before beginSay, so an empty input takes no draw and changes no state.
  if (raw.empty()) return std::nullopt;
  // The check comes before the reseed and any file access, so a refused input leaves everything as
  // it was.
  if (raw.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("an input line holds a line break");
  random_.beginSay();

  // Phrase and PhraseKey are two separate copies of the input.
  SayValues values;
  values.raw = std::string(raw);
  values.Phrase = values.raw;
  values.PhraseKey = values.raw;
  // Read before this command appends its own two lines.
  values.PrevPhrase = dialogue_.lineBeforeLast();

  // Normalization.
  upperFoldInPlace(values.PhraseKey);
  // PrevReplyKey is stored unfolded by the output step, so it is folded here, at the start of the
  // next command.
  if (!state_.PrevReplyKey.empty()) upperFoldInPlace(state_.PrevReplyKey);
  values.Phrase = normalizePhrase(values.Phrase);

  SayResult result;
  {
    // The lock is released before the output step. When a stage throws, the steps below are
    // skipped and the dialogue is left as it was.
    const BaseFolder::Lock lock = lockFolder();
    StageContext context{values, state_, folder_, lists_, random_, result};
    // The stages run in table order, and the first one that ends the pipeline stops the loop.
    for (Stage stage : kStages)
      if (stage(context) == StageOutcome::kEndsPipeline) break;
  }

  // The output step.
  result.Phrase = std::move(values.Phrase);
  result.reply = state_.LastReply;
  dialogue_.append(result.Phrase);
  dialogue_.append(result.reply);
  state_.PrevReply = state_.LastReply;
  // PrevReplyKey takes the reply as shown. It is folded at the next say.
  state_.PrevReplyKey = state_.LastReply;
  // A say command restarts the idle count, so a remark needs a full run of ticks again.
  state_.IdleCount = 0;
  return result;
}

std::optional<std::string> ReplyEngine::idleTick() {
  // A new threshold is drawn on every tick before the count is compared with it. For example, with
  // a count of 3 after this tick and a draw of 3, a remark is made.
  const int threshold = drawIdleThreshold(random_);
  ++state_.IdleCount;
  if (state_.IdleCount < threshold) return std::nullopt;
  {
    const BaseFolder::Lock lock = lockFolder();
    remarkOrigin_ = pickIdleRemark(folder_, lists_.pause, random_);
    state_.LastReply = remarkOrigin_.lineText;
  }
  dialogue_.append(state_.LastReply);
  state_.IdleCount = 0;
  return state_.LastReply;
}

void ReplyEngine::restore(Mark mark) {
  state_ = std::move(mark.state);
  // The count in the mark is not kept, so idle ticks start again from zero.
  state_.IdleCount = 0;
  dialogue_ = std::move(mark.dialogue);
}

ForgetOutcome ReplyEngine::forget(const Lesson& lesson) {
  return changeTogether([&] { return forgetLesson(folder_, lists_, lesson); });
}

NeverAgainOutcome ReplyEngine::neverAgain(const ReplyOrigin& origin, std::string_view reply) {
  return changeTogether([&] { return removeReply(folder_, lists_, origin, reply); });
}

std::vector<Occurrence> ReplyEngine::find(std::string_view text) {
  const BaseFolder::Lock lock = lockFolder();
  return findInBase(folder_, lists_, text);
}

std::vector<Occurrence> ReplyEngine::forgetText(std::string_view text) {
  return changeTogether(
      [&] { return sobesednik::forgetText(folder_, lists_, text, normalizePhrase(text)); });
}

const BaseLists& ReplyEngine::readBase() {
  const BaseFolder::Lock lock = lockFolder();
  for (const std::string_view name : {kWordsDat, kW1Dat, kW2Dat, kPovtorDat, kXDat, kPauseDat})
    folder_.load(name, lists_.of(name));
  // Name.Dat is optional here, while a missing one of the six files makes load throw.
  folder_.loadIfPresent(kNameDat, lists_.name);
  return lists_;
}

BaseEditOutcome ReplyEngine::changeLine(const LineChange& change) {
  return changeTogether([&] { return sobesednik::changeLine(folder_, lists_, change); });
}

BaseEditOutcome ReplyEngine::addKeyLine(std::string keyLine) {
  return changeTogether(
      [&] { return sobesednik::addKeyLine(folder_, lists_, std::move(keyLine)); });
}

void ReplyEngine::createLoad() {
  const BaseFolder::Lock lock = lockFolder();
  folder_.load(kWordsDatAtCreate, lists_.words);
}

long long ReplyEngine::startupLoad() {
  const BaseFolder::Lock lock = lockFolder();
  folder_.load(kWordsDat, lists_.words);
  // The count is cast before 1 is subtracted, so an empty Words.Dat gives -1 rather than a wrapped
  // unsigned value.
  return static_cast<long long>(lists_.words.count()) - 1;
}

}  // namespace sobesednik
