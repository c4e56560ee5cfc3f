/*
 * Session wraps a ReplyEngine and turns each command into a plain result struct for a front end.
 * It catches BaseFileError and returns its message text, and keeps the learned-phrase count text
 * current. Each say is recorded in history_ and shown_, so that forgetLastLesson, whyReply and
 * neverAgain can act on earlier lines. While teaching_ is set, say, idle ticks, neverAgain and
 * forgetting do nothing, until teachEnded clears it; taught_ keeps a saved teach's undo so that
 * the next forget can take back the whole teach.
 */
#include "session.h"

#include "base_file_error.h"
#include "cp1251.h"
#include "texts.h"
#include "typed_line.h"

namespace sobesednik {

Session::Session(BaseFolder& folder, RandomSource& random, ReplyEngine::LockWait lockWait)
    : engine_(folder, random, lockWait) {}

std::optional<std::string> Session::create() {
  try {
    engine_.createLoad();
    return std::nullopt;
  } catch (const BaseFileError& error) {
    return text::errorMessage(error);
  }
}

// A failure's message is given only on the first failing call (startupFailureTold_), so a front
// end that retries while it fails shows it once; foreign journals are gathered even when the load
// failed.
Session::Startup Session::startup() {
  Startup step;
  bool failed = false;
  try {
    learnedText_ = text::learned(engine_.startupLoad());
  } catch (const BaseFileError& error) {
    if (!startupFailureTold_) step.error = text::errorMessage(error);
    startupFailureTold_ = true;
    failed = true;
  }
  for (const CutOffCommit::Foreign& journal : engine_.folder().takeForeignJournals())
    step.notice =
        (step.notice ? *step.notice + "\n" : std::string()) + text::foreignJournal(journal);
  // With both present, the notice is put in front of the error, "journal\nerror", so a single
  // error box shows both.
  if (step.notice && step.error) {
    step.error = *step.notice + "\n" + *step.error;
    step.notice.reset();
  }
  if (failed) return step;
  loaded_ = true;
  step.loaded = true;
  return step;
}

std::string_view Session::loadState() const {
  return loaded_ ? text::loaded() : text::loading();
}

Session::Said Session::say(std::string_view utf8) {
  Said said;
  // An empty line or a running teach gives a default Said: shown is false and refusal and error
  // are empty.
  if (utf8.empty() || teaching_) return said;
  TypedLine typed = typeLine(utf8);
  if (!typed.bytes) {
    said.refusal = typed.notUtf8 ? text::lineNotUtf8() : text::lineCharacterMissing(typed.missing);
    return said;
  }
  // The mark is taken before the engine runs, so that forgetting this command can restore the
  // conversation to just before it.
  ReplyEngine::Mark before = engine_.mark();
  try {
    std::optional<SayResult> result = engine_.say(*typed.bytes);
    // No result from the engine: nothing is shown and nothing is recorded in history_ or shown_.
    if (!result) return said;
    said.result = std::move(*result);
  } catch (const BaseFileError& error) {
    said.error = text::errorMessage(error);
    return said;
  }
  history_.push_back(
      Exchange{std::move(before), said.result.lesson, said.result.Phrase, shown_.size()});
  shown_.emplace_back();
  shown_.push_back(ShownReply{said.result.origin, said.result.reply, *typed.bytes});
  said.shown = true;
  said.phrase = cp1251ToUtf8(said.result.Phrase);
  said.reply = cp1251ToUtf8(said.result.reply);
  // A completed say starts a new idle period, so the next idle failure is told again.
  idleFailureTold_ = false;
  return said;
}

Session::Idle Session::idleTick() {
  Idle idle;
  if (teaching_) return idle;
  try {
    std::optional<std::string> remark = engine_.idleTick();
    if (!remark) return idle;
    idle.remark = cp1251ToUtf8(*remark);
    shown_.push_back(ShownReply{engine_.remarkOrigin(), *remark, {}});
    idleFailureTold_ = false;
  } catch (const BaseFileError& error) {
    // A busy folder stays silent; any other failure is told once per idle period, until a say or a
    // remark resets the flag.
    if (error.kind() == BaseFileError::Kind::kBusy || idleFailureTold_) return idle;
    idleFailureTold_ = true;
    idle.error = text::errorMessage(error);
  }
  return idle;
}

void Session::newDialogue() {
  engine_.newDialogue();
  history_.clear();
  // History is now empty, so the teach ranks as newer than every lesson that is left.
  if (taught_) taught_->after = 0;
  shown_.clear();
}

bool Session::isReply(std::size_t line) const {
  return line < shown_.size() && shown_[line].has_value();
}

std::optional<std::size_t> Session::lastReply() const {
  // Scans from the newest line; the post-decrement test stops at 0 without wrapping the unsigned
  // index.
  for (std::size_t line = shown_.size(); line-- > 0;)
    if (shown_[line]) return line;
  return std::nullopt;
}

std::string Session::whyReply(std::size_t line) const {
  if (!isReply(line)) return {};
  const ShownReply& shown = *shown_[line];
  return text::whyReply(shown.origin, shown.input);
}

Session::Removed Session::neverAgain(std::size_t line) {
  Removed removed;
  if (teaching_ || !isReply(line)) return removed;
  const ShownReply& shown = *shown_[line];
  try {
    removed.notice =
        text::neverAgainDone(shown.origin, engine_.neverAgain(shown.origin, shown.reply));
  } catch (const BaseFileError& error) {
    removed.error = text::errorMessage(error);
  }
  return removed;
}

Session::Forgot Session::forgetLastLesson() {
  Forgot forgot;
  if (teaching_) return forgot;
  std::size_t taught = history_.size();
  while (taught > 0 && !history_[taught - 1].lesson.learnedAnything()) --taught;
  // No say lesson came after the teach: the teach is taken back instead.
  if (taught_ && taught <= taught_->after) return forgetTeach();
  if (taught == 0) {
    forgot.notice = text::nothingToForget();
    return forgot;
  }
  const Exchange& exchange = history_[taught - 1];
  const std::size_t passedOver = history_.size() - taught;
  try {
    const ForgetOutcome outcome = engine_.forget(exchange.lesson);
    forgot.notice = text::lessonForgotten(exchange.lesson, exchange.phrase, outcome, passedOver);
  } catch (const BaseFileError& error) {
    forgot.error = text::errorMessage(error);
    return forgot;
  }
  // Restores only after forget has succeeded; on an error the conversation is left as it was.
  engine_.restore(exchange.before);
  // A key taken back is one learned phrase less.
  if (loaded_) learnedText_ = text::learned(engine_.learnedCount());
  forgot.takenBackFrom = exchange.firstLine;
  // Drops this exchange and every exchange passed over after it.
  history_.resize(taught - 1);
  return forgot;
}

void Session::baseChanged() {
  if (loaded_) learnedText_ = text::learned(engine_.learnedCount());
}

Session::Forgot Session::forgetTeach() {
  Forgot forgot;
  try {
    // Only called while taught_ holds a value, since forgetLastLesson checks it first.
    const UndoTeachOutcome outcome = engine_.undoTeach(*taught_->undo);
    forgot.notice =
        outcome == UndoTeachOutcome::kUndone ? text::teachUndone() : text::teachUndoRefused();
  } catch (const BaseFileError& error) {
    forgot.error = text::errorMessage(error);
    return forgot;
  }
  // Taken back or not, the teach is no longer the newest lesson to forget.
  taught_.reset();
  try {
    // The count is read again from the files, since the undo may have changed them.
    learnedText_ = text::learned(engine_.startupLoad());
  } catch (const BaseFileError&) {
    // The count stays as it was; the next command tells the failure.
  }
  return forgot;
}

void Session::teachEnded(std::optional<long long> learned, std::shared_ptr<const TeachUndo> undo) {
  teaching_ = false;
  if (learned) learnedText_ = text::learned(*learned);
  // Only a teach that saved and left an undo can be taken back. after records the history size, so
  // say lessons learned later are forgotten before the teach.
  if (learned && undo) taught_ = Taught{std::move(undo), history_.size()};
}

}  // namespace sobesednik
