#include "reply_engine.h"

#include <stdexcept>

#include "base_file_error.h"
#include "base_names.h"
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

ReplyEngine::ReplyEngine(BaseFolder& folder, InputLine& input, Transcript& transcript,
                         RandomSource& random, LockWait lockWait)
    : folder_(folder),
      input_(input),
      transcript_(transcript),
      random_(random),
      lockWait_(lockWait) {}

SayReport ReplyEngine::say() {
  SayValues values;
  SayReport report;
  values.raw = input_.text();
  if (values.raw.empty()) return report;
  if (values.raw.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("an input line holds a line break");
  random_.beginSay();

  // Phrase and PhraseKey are two separate copies of the input.
  values.Phrase = values.raw;
  values.PhraseKey = values.raw;
  const std::size_t lines = transcript_.count();
  if (lines >= 2) values.PrevPhrase = transcript_.line(lines - 2);

  // Normalization.
  upperFoldInPlace(values.PhraseKey);
  if (!state_.PrevReplyKey.empty()) upperFoldInPlace(state_.PrevReplyKey);
  values.Phrase = normalizePhrase(values.Phrase);

  {
    const BaseFolder::Lock lock = lockFolder();
    StageContext context{values, state_, folder_, phraseBuffer_, memoryBuffer_, random_, report};
    context.keyIndex = &keyIndex_;
    for (Stage stage : kStages)
      if (stage(context) == StageOutcome::kEndsPipeline) break;
  }

  // The output step.
  transcript_.append(values.Phrase, Speaker::kUser);
  transcript_.append(state_.LastReply, Speaker::kSystem);
  state_.PrevReply = state_.LastReply;
  state_.PrevReplyKey = state_.LastReply;
  input_.clear();
  state_.IdleCount = 0;
  idleFailureReported_ = false;
  return report;
}

void ReplyEngine::idleTick() {
  const int threshold = drawIdleThreshold(random_);
  ++state_.IdleCount;
  if (state_.IdleCount < threshold) return;
  try {
    const BaseFolder::Lock lock = lockFolder();
    state_.LastReply = pickIdleRemark(folder_, phraseBuffer_, random_);
  } catch (const BaseFileError& error) {
    if (error.kind() == BaseFileError::Kind::kBusy || idleFailureReported_) return;
    idleFailureReported_ = true;
    throw;
  }
  transcript_.append(state_.LastReply, Speaker::kSystem);
  state_.IdleCount = 0;
  idleFailureReported_ = false;
}

void ReplyEngine::createLoad() {
  const BaseFolder::Lock lock = lockFolder();
  folder_.load(kWordsDatAtCreate, phraseBuffer_);
}

long long ReplyEngine::startupLoad() {
  const BaseFolder::Lock lock = lockFolder();
  folder_.load(kWordsDat, phraseBuffer_);
  return static_cast<long long>(phraseBuffer_.count()) - 1;
}

}  // namespace sobesednik
