// TeachJob: one teach from a text, as every front end runs it: on a Base
// folder object of its own (so it may run on a thread of its own), with
// progress that another thread may read, a cancel, and an outcome to show.
//
//   TeachJob job(folder.location(), folder.env(), random, text.lines);
//   TeachJob::Outcome outcome = job.run(cancel);   // on any one thread
//   job.progress();                                // from any thread meanwhile
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "env.h"
#include "random_source.h"
#include "teach.h"

namespace sobesednik {

class TeachJob {
 public:
  struct Progress {
    std::size_t done = 0;  // lines said so far
    std::size_t total = 0;
    double linesPerSecond = 0;
    double secondsLeft = 0;
  };

  struct Outcome {
    enum class Kind { kSaved, kCancelled, kFailed };
    Kind kind = Kind::kFailed;
    TeachSummary summary;  // kSaved: what the teach did
    double seconds = 0;    // from the start of run() to its end
    std::string failure;   // kFailed: what to tell, UTF-8
    // kSaved: what takes the teach back (undoTeach); null when no file changed.
    std::shared_ptr<const TeachUndo> undo;
  };

  // The teach of `lines` into the Base folder at `location`, through `env`,
  // drawing from `random`; `env` and `random` must outlive the job.
  TeachJob(std::string location, Env& env, RandomSource& random, std::vector<TeachLine> lines);

  // Teaches every line; stops after the current line once `cancel` is true,
  // and while it waits for a Base folder that another program holds, within
  // BaseFolder::kLockPollLimit of it (interruptWaitsWith). `afterLine`, when
  // given, is called on this thread after every line. Cancelled or failed (a
  // Base file, or memory, failed), every Base file stays as it was. Never
  // throws.
  Outcome run(const std::atomic<bool>& cancel, const std::function<void()>& afterLine = {});

  // How far run() has come; safe to call from any thread.
  Progress progress() const;

 private:
  using Clock = std::chrono::steady_clock;

  std::string location_;
  Env& env_;
  RandomSource& random_;
  std::vector<TeachLine> lines_;
  std::atomic<std::size_t> done_{0};
  std::atomic<Clock::rep> started_{0};  // run()'s start, as ticks of Clock
};

}  // namespace sobesednik
