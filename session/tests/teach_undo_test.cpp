// A teach from a text taken back as one step by «Забыть последний урок»:
// every file it changed back to its lines before, the count following; not
// taken back, and nothing changed, once another program has changed a file
// since; passed over for a lesson said after it.
#include <gtest/gtest.h>

#include <functional>

#include "expect_error.h"
#include "random_sources.h"
#include "session.h"
#include "teach_job.h"
#include "test_base.h"
#include "texts.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::FixedDraw;
using testing::TestBase;

class TeachUndoTest : public ::testing::Test {
 protected:
  TeachUndoTest() {
    base.writeStarterBase();
    session.startup();
  }
  // Teaches the lines as a window does, and tells the session.
  void teachLines(const std::vector<std::string>& utf8) {
    std::vector<TeachLine> lines;
    for (const std::string& line : utf8) lines.push_back({lines.size() + 1, cp(line)});
    TeachJob job(base.location(), base.env(), random, std::move(lines));
    session.teachStarted();
    const std::atomic<bool> cancel{false};
    TeachJob::Outcome outcome = job.run(cancel);
    ASSERT_EQ(outcome.kind, TeachJob::Outcome::Kind::kSaved);
    ASSERT_NE(outcome.undo, nullptr);
    session.teachEnded(outcome.summary.learnedAfter, outcome.undo);
  }
  std::vector<std::vector<std::string>> files() const {
    return {base.lines("Words.Dat"), base.lines("W1.Dat"), base.lines("W2.Dat")};
  }

  TestBase base;
  FixedDraw random;
  Session session{base.folder(), random, kViewLockWait};
};

TEST_F(TeachUndoTest, CtrlZAfterATeachTakesItAllBack) {
  const auto before = files();
  teachLines({"привет", "как дела?", "хорошо", "а ты?"});
  ASSERT_NE(files(), before);
  const Session::Forgot forgot = session.forgetLastLesson();
  EXPECT_EQ(forgot.error, "");
  EXPECT_EQ(forgot.notice, text::teachUndone());
  EXPECT_EQ(forgot.takenBackFrom, std::nullopt);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(session.learnedText(), text::learned(0));
  // The teach is gone from what can be forgotten.
  EXPECT_EQ(session.forgetLastLesson().notice, text::nothingToForget());
}

TEST_F(TeachUndoTest, AFileChangedSinceKeepsTheTeach) {
  // Another program's change, also one that keeps the number of lines.
  const struct {
    const char* name;
    std::function<void(std::vector<std::string>&)> change;
  } kChanges[] = {
      {"a line added", [](auto& lines) { lines.push_back(cp("другая программа")); }},
      {"a line replaced", [](auto& lines) { lines.back() = cp("другая программа"); }},
      {"a line removed", [](auto& lines) { lines.pop_back(); }},
      {"two lines swapped", [](auto& lines) { std::swap(lines.front(), lines.back()); }},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.name);
    base.writeStarterBase();
    session.startup();
    teachLines({"привет", "как дела?", "хорошо"});
    std::vector<std::string> w2 = base.lines("W2.Dat");
    ASSERT_GE(w2.size(), 2u);
    ASSERT_NE(w2.front(), w2.back());
    c.change(w2);
    base.writePlain("W2.Dat", w2);
    const auto changed = files();
    const Session::Forgot forgot = session.forgetLastLesson();
    EXPECT_EQ(forgot.notice, text::teachUndoRefused());
    EXPECT_EQ(files(), changed);
  }
}

TEST_F(TeachUndoTest, ALessonSaidAfterTheTeachGoesFirst) {
  teachLines({"привет", "как дела?"});
  const auto taught = files();
  ASSERT_TRUE(session.say("новая фраза").shown);
  ASSERT_TRUE(session.say("ещё одна").shown);
  ASSERT_NE(files(), taught);
  // The second say learned (the first had no reply before it): its lesson
  // goes first, then the teach, whose files are again as it left them.
  EXPECT_NE(session.forgetLastLesson().notice, text::teachUndone());
  EXPECT_EQ(files(), taught);
  EXPECT_EQ(session.learnedText(),
            text::learned(static_cast<long long>(base.lines("Words.Dat").size()) - 1));
  EXPECT_EQ(session.forgetLastLesson().notice, text::teachUndone());
}

}  // namespace
}  // namespace sobesednik
