// A teach as a front end runs it: its outcome, its progress, its cancel.
#include "teach_job.h"

#include <gtest/gtest.h>

#include "base_folder.h"
#include "expect_error.h"
#include "pausing_env.h"
#include "platform.h"
#include "random_sources.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::FixedDraw;
using testing::PausingEnv;
using testing::TestBase;

std::vector<TeachLine> linesOf(const std::vector<std::string>& utf8) {
  std::vector<TeachLine> lines;
  for (const std::string& line : utf8) lines.push_back({lines.size() + 1, cp(line)});
  return lines;
}

TEST(TeachJobTest, SavesAndCountsEveryLine) {
  TestBase base;
  base.writeStarterBase();
  FixedDraw random;
  TeachJob job(base.location(), base.env(), random, linesOf({"привет", "как дела?", "хорошо"}));
  // The total is known as soon as the job is built, before run is called.
  EXPECT_EQ(job.progress().done, 0u);
  EXPECT_EQ(job.progress().total, 3u);
  std::vector<std::size_t> seen;
  const std::atomic<bool> cancel{false};
  // The callback reads job.progress() from inside run. Expecting {1, 2, 3} shows it is called once
  // per line, after the done count has moved on.
  const TeachJob::Outcome outcome = job.run(cancel, [&] { seen.push_back(job.progress().done); });
  EXPECT_EQ(outcome.kind, TeachJob::Outcome::Kind::kSaved);
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(outcome.summary.said, 3u);
  EXPECT_EQ(outcome.summary.learnedBefore, 0);
  // Of three lines, only the two that answer an earlier line teach anything.
  EXPECT_EQ(outcome.summary.learnedAfter, 2) << "the first line of a conversation learns nothing";
  EXPECT_EQ(base.lines("Words.Dat").size(), 3u);
  EXPECT_GE(outcome.seconds, 0);
  const TeachJob::Progress done = job.progress();
  EXPECT_EQ(done.done, 3u);
  // Once the run has ended, nothing is left to wait for.
  EXPECT_EQ(done.secondsLeft, 0);
}

TEST(TeachJobTest, CancelledOrFailedChangesNoFile) {
  // Each pass builds a fresh base, so the read-only file from the failing pass cannot leak into
  // the cancelled pass.
  for (const bool cancelled : {true, false}) {
    TestBase base;
    base.writeStarterBase();
    // Making Words.Dat read-only makes the save fail with a create error, whose text includes the
    // whole path.
    if (!cancelled) base.setMode("Words.Dat", 0444);
    const std::string before = base.raw("Words.Dat");
    FixedDraw random;
    TeachJob job(base.location(), base.env(), random, linesOf({"привет", "пока"}));
    // The cancel is already set before run starts, so the job ends as cancelled.
    const std::atomic<bool> cancel{cancelled};
    const TeachJob::Outcome outcome = job.run(cancel);
    if (cancelled) {
      EXPECT_EQ(outcome.kind, TeachJob::Outcome::Kind::kCancelled);
    } else {
      EXPECT_EQ(outcome.kind, TeachJob::Outcome::Kind::kFailed);
      EXPECT_EQ(outcome.failure,
                testing::shownPaths("Cannot create file Base\\Words.Dat.\nНе удалось создать "
                                    "/home/user/Base/Words.Dat: доступ запрещён.\nОбучение не "
                                    "сохранено: файлы базы не изменены."));
    }
    // Whether cancelled or failed, the file's bytes must match the snapshot taken before the job.
    EXPECT_EQ(base.raw("Words.Dat"), before) << (cancelled ? "cancelled" : "failed");
  }
}

// Another program holds the Base folder: the teach waits; the cancel ends
// the wait at once and nothing changes, while a folder freed meanwhile is
// taught as ever.
TEST(TeachJobTest, CancelEndsTheWaitForAHeldFolder) {
  for (const bool cancelled : {true, false}) {
    const char* name = cancelled ? "cancelled while waiting" : "freed while waiting";
    auto owned = std::make_unique<PausingEnv>();
    PausingEnv& env = *owned;
    TestBase base(std::move(owned));
    base.writeStarterBase();
    const std::string before = base.raw("Words.Dat");
    // Holding the folder's lock makes the job wait; PausingEnv records each pause of that wait.
    std::optional<BaseFolder::Lock> held = base.folder().lock();
    std::atomic<bool> cancel{false};
    // The handler gets the number of pauses so far. It does nothing until the third pause; then it
    // sets the cancel (in the cancelled case only) and releases the lock in both cases.
    env.onPause = [&](std::size_t pauses) {
      if (pauses < 3) return;
      if (cancelled) cancel = true;
      held.reset();
    };
    FixedDraw random;
    TeachJob job(base.location(), base.env(), random, linesOf({"привет", "пока"}));
    const TeachJob::Outcome outcome = job.run(cancel);
    // In both cases the wait ends at the third pause, so exactly three pauses are recorded.
    EXPECT_EQ(env.pauses.size(), 3u) << name;
    if (cancelled) {
      EXPECT_EQ(outcome.kind, TeachJob::Outcome::Kind::kCancelled) << name;
      EXPECT_EQ(base.raw("Words.Dat"), before) << name;
      // No line has been counted, so the cancel took effect during the wait, before any teaching.
      EXPECT_EQ(job.progress().done, 0u) << name;
    } else {
      EXPECT_EQ(outcome.kind, TeachJob::Outcome::Kind::kSaved) << name << ": " << outcome.failure;
      EXPECT_EQ(outcome.summary.said, 2u) << name;
      // Once the lock is freed the job saves as usual, so the file must differ from the snapshot.
      EXPECT_NE(base.raw("Words.Dat"), before) << name;
    }
  }
}

}  // namespace
}  // namespace sobesednik
