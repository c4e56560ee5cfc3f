#include "reply_engine.h"

#include "idle_remark.h"
#include "keyword_stage.h"
#include "learning_stage.h"
#include "memory_stage.h"
#include "normalize.h"
#include "repeat_stage.h"
#include "rudeness_stage.h"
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

ReplyEngine::ReplyEngine(InputLine& input, Transcript& transcript, RandomSource& random, FileIo& io)
    : input_(input),
      transcript_(transcript),
      random_(random),
      phraseBuffer_(io),
      memoryBuffer_(io) {}

void ReplyEngine::say() {
  if (input_.text().empty()) return;
  random_.reseed();

  // The input is read twice, into two separate values.
  SayValues values;
  values.Phrase = input_.text();
  values.PhraseKey = input_.text();
  const std::size_t lines = transcript_.count();
  if (lines >= 2) values.PrevPhrase = transcript_.line(lines - 2);

  // Normalization.
  upperFoldInPlace(values.PhraseKey);
  if (!state_.PrevReplyKey.empty()) upperFoldInPlace(state_.PrevReplyKey);
  values.Phrase = normalizePhrase(values.Phrase);

  StageContext context{values, state_, phraseBuffer_, memoryBuffer_, random_, input_};
  for (Stage stage : kStages)
    if (stage(context) == StageOutcome::kEndsPipeline) break;

  // The output step.
  transcript_.append(values.Phrase, Speaker::kUser);
  transcript_.append(state_.LastReply, Speaker::kSystem);
  state_.PrevReply = state_.LastReply;
  state_.PrevReplyKey = state_.LastReply;
  input_.clear();
  state_.IdleCount = 0;
}

void ReplyEngine::idleTick() {
  const int threshold = drawIdleThreshold(random_);
  ++state_.IdleCount;
  if (state_.IdleCount < threshold) return;
  state_.LastReply = pickIdleRemark(phraseBuffer_, random_);
  transcript_.append(state_.LastReply, Speaker::kSystem);
  state_.IdleCount = 0;
}

std::size_t ReplyEngine::loadPhraseBuffer(std::string_view name) {
  phraseBuffer_.load(name);
  return phraseBuffer_.count();
}

}  // namespace sobesednik
