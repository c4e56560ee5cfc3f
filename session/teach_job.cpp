/*
 * run builds its own BaseFolder, runs teach with a fresh undo record, and maps each way of ending
 * to an Outcome kind. progress reads the atomics done_ and started_ that run writes, so another
 * thread can poll it while run works.
 */
#include "teach_job.h"

#include "base_file_error.h"
#include "base_folder.h"
#include "texts.h"
#include "wait_interrupted.h"

namespace sobesednik {

TeachJob::TeachJob(std::string location, Env& env, RandomSource& random,
                   std::vector<TeachLine> lines)
    : location_(std::move(location)), env_(env), random_(random), lines_(std::move(lines)) {}

TeachJob::Outcome TeachJob::run(const std::atomic<bool>& cancel,
                                const std::function<void()>& afterLine) {
  const Clock::time_point start = Clock::now();
  // The start is stored as raw ticks so that it fits an atomic; 0 means run has not started, which
  // progress checks.
  started_ = start.time_since_epoch().count();
  done_ = 0;
  Outcome outcome;
  try {
    BaseFolder folder(location_, env_);
    // Cancel also cuts short waits for a held folder; these throw WaitInterrupted, which is caught
    // below as a cancel.
    folder.interruptWaitsWith(&cancel);
    auto undo = std::make_shared<TeachUndo>();
    outcome.summary = teach(
        folder, random_, lines_,
        [&](std::size_t done) {
          done_ = done;
          if (afterLine) afterLine();
        },
        cancel, undo.get());
    outcome.kind = outcome.summary.cancelled ? Outcome::Kind::kCancelled : Outcome::Kind::kSaved;
    // The undo is handed out only for a saved teach that recorded a change; otherwise outcome.undo
    // stays null.
    if (outcome.kind == Outcome::Kind::kSaved && !undo->empty()) outcome.undo = std::move(undo);
  } catch (const WaitInterrupted&) {
    outcome.kind = Outcome::Kind::kCancelled;
  } catch (const BaseFileError& error) {
    outcome.kind = Outcome::Kind::kFailed;
    outcome.failure = text::teachFailed(error);
  } catch (const std::exception& error) {
    outcome.kind = Outcome::Kind::kFailed;
    outcome.failure = text::teachFailed(error.what());
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return outcome;
}

TeachJob::Progress TeachJob::progress() const {
  Progress progress;
  progress.done = done_;
  progress.total = lines_.size();
  const Clock::rep started = started_;
  // Before run starts, only done and total are set; the rate and the time left stay 0.
  if (started == 0) return progress;
  const double elapsed =
      std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(started)))
          .count();
  // Example: 50 lines done in 10 s gives 5 lines per second; with a total of 200, secondsLeft is
  // 150 / 5 = 30.
  if (elapsed > 0) progress.linesPerSecond = static_cast<double>(progress.done) / elapsed;
  if (progress.linesPerSecond > 0)
    progress.secondsLeft =
        static_cast<double>(progress.total - progress.done) / progress.linesPerSecond;
  return progress;
}

}  // namespace sobesednik
