/*
 * Runs a teach in order. It reads the whole text while an InterruptCatcher lives, reports the
 * refused lines, and runs the TeachJob with a progress callback. It then turns the job's outcome
 * into an exit status and prints a summary only when the teach was saved.
 */
#include "teach_command.h"

#include <chrono>
#include <optional>

#include "console.h"
#include "options.h"
#include "progress_bar.h"
#include "system_console.h"
#include "teach_job.h"
#include "teach_text.h"
#include "texts.h"

namespace sobesednik {

int runTeach(BaseFolder& folder, RandomSource& random, const std::string& file, std::FILE* err,
             bool errIsTerminal) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  InterruptCatcher interrupts;
  WholeText whole = readWholeText(file);
  switch (whole.outcome) {
    case WholeText::Outcome::kFailed:
      writeStatus(err, text::teachFileUnreadable(file, whole.error));
      return kExitFailure;
    case WholeText::Outcome::kInterrupted:
      writeStatus(err, text::teachInterrupted());
      return kExitInterrupted;
    case WholeText::Outcome::kRead:
      break;
  }
  TeachText text = readTeachText(whole.bytes);
  // Drops the raw bytes once the lines are parsed, so they are not held during the teach.
  whole = WholeText();
  for (const RefusedLine& line : text.refused) writeStatus(err, refusedLineText(line));

  // The job watches the interrupt also while it waits for a Base folder that
  // another program holds.
  TeachJob job(folder.location(), folder.env(), random, std::move(text.lines));
  std::optional<ProgressBar> bar;
  // The bar redraws at a new width when the catcher's resized flag is set.
  if (errIsTerminal) bar.emplace(err, interrupts.resized());
  const TeachJob::Outcome outcome = job.run(interrupts.interrupted(), [&] {
    if (bar) bar->update(job.progress());
  });
  // The bar is erased before any status line, so messages do not land on the bar's line.
  if (bar) bar->finish();
  switch (outcome.kind) {
    case TeachJob::Outcome::Kind::kCancelled:
      writeStatus(err, text::teachInterrupted());
      return kExitInterrupted;
    case TeachJob::Outcome::Kind::kFailed:
      writeStatus(err, outcome.failure);
      return kExitFailure;
    case TeachJob::Outcome::Kind::kSaved:
      break;
  }
  // Timing starts at the beginning, so the reported seconds include reading the text.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const std::string& line : text::teachSummary(outcome.summary, text.refused.size(), seconds))
    writeStatus(err, line);
  return kExitOk;
}

}  // namespace sobesednik
