// An undo and a removal cut off by SIGKILL at random moments: «Забыть
// последний урок» (forget_child) and sobesednik-term --forget each change
// several Base files in one commit. After every kill, once the next program
// has locked the folder (which completes a commit cut off in its renames),
// every file is as before the command or every file as after it, byte for
// byte; a file that was RTF is RTF still.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include "base_folder.h"
#include "child_process.h"
#include "cp1251.h"
#include "expect_error.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::cp;
using testing::TestBase;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 15;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKills = 15;
#else
constexpr int kKills = 30;
#endif
#else
constexpr int kKills = 30;
#endif

const std::vector<std::string> kLearned = {"W1.Dat", "W2.Dat", "Words.Dat"};

// The bytes of the three files that a command may change.
using Files = std::vector<std::string>;

Files filesOf(const TestBase& base) {
  Files files;
  for (const std::string& name : kLearned) files.push_back(base.raw(name));
  return files;
}

// A base of many key lines, so that a save takes long enough to be cut off:
// Words.Dat and W2.Dat RTF, W1.Dat plain text.
void writeBase(TestBase& base) {
  base.writeStarterBase();
  std::vector<std::string> words = {cp("Фразы")};
  for (int i = 0; i < 20000; ++i)
    words.push_back(cp("КЛЮЧ НОМЕР ") + std::to_string(i) + cp("^Ответ ") + std::to_string(i) +
                    (i % 3 == 0 ? cp(";лишний ответ;") : ";"));
  base.writeRtf("Words.Dat", words);
  std::vector<std::string> w2 = {cp("Ну и?")};
  for (int i = 0; i < 8000; ++i)
    w2.push_back(i % 5 == 0 ? cp("лишний ответ") : cp("фраза ") + std::to_string(i));
  base.writeRtf("W2.Dat", w2);
  base.writePlain("W1.Dat", {cp("Да."), cp("лишний ответ")});
}

class UndoKillTest : public ::testing::Test {
 protected:
  // Runs the command to its end once, then `kKills` times killed at a random
  // moment up to its length, each time on the base as `prepare` leaves it.
  // `start` starts the program and returns it once it is ready to run the
  // command (or returns null), and `go` sets the command off (starting the
  // program when it is null). Checks every outcome and tells how
  // many kills left the files as before and how many as after.
  void cutOff(const std::function<void()>& prepare,
              const std::function<std::unique_ptr<ChildProcess>()>& start,
              const std::function<void(std::unique_ptr<ChildProcess>&)>& go, const char* what) {
    prepare();
    std::unique_ptr<ChildProcess> child = start();
    const Files before = filesOf(base_);
    const Clock::time_point begin = Clock::now();
    go(child);
    const ChildProcess::Result result = child->finish();
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    ASSERT_EQ(result.status, 0) << what << ": " << result.err;
    const Files after = filesOf(base_);
    ASSERT_NE(after, before) << what << ": the command changed nothing";
    ASSERT_EQ(base_.raw("Words.Dat").rfind("{\\rtf", 0), 0u) << what << ": Words.Dat is no RTF";
    ASSERT_EQ(base_.raw("W2.Dat").rfind("{\\rtf", 0), 0u) << what << ": W2.Dat is no RTF";

    std::mt19937 random(20261217);
    std::uniform_int_distribution<long> moment(0, span.count() + span.count() / 5);
    int asBefore = 0, asAfter = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
      prepare();
      child = start();
      ASSERT_EQ(filesOf(base_), before) << what << ", kill " << kill << ": the same start";
      go(child);
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      child->kill();
      child.reset();
      // The next program locks the folder, completing a cut-off commit.
      { const BaseFolder::Lock lock = base_.folder().lock(); }
      const Files now = filesOf(base_);
      ASSERT_TRUE(now == before || now == after)
          << what << ", kill " << kill << ": the files are neither as before nor as after";
      (now == before ? asBefore : asAfter) += 1;
    }
    std::cout << what << ": " << kKills << " kills within " << span.count() << " us: " << asBefore
              << " left the files as before, " << asAfter << " as after\n";
  }

  TestBase base_{TestBase::Where::kDisk};
};

TEST_F(UndoKillTest, ForgetTheLastLessonIsAllOrNothing) {
  // The first phrase files nothing (no reply before it); the last is filed
  // in W2.Dat and gets its key in Words.Dat, which forgetting takes back in
  // one commit of both files.
  const std::vector<std::string> phrases = {"первая фраза", "вторая фраза", "третья фраза"};
  auto start = [&] {
    std::vector<std::string> arguments(phrases.begin(), phrases.end());
    auto child = std::make_unique<ChildProcess>(SOBESEDNIK_FORGET_CHILD, base_.location(),
                                                std::function<bool()>{}, arguments);
    EXPECT_EQ(child->readLines(1), "ready\n");
    return child;
  };
  auto go = [](std::unique_ptr<ChildProcess>& child) { EXPECT_TRUE(child->write("go\n")); };
  cutOff([&] { writeBase(base_); }, start, go, "forget the last lesson");
}

TEST_F(UndoKillTest, ForgetATextIsAllOrNothing) {
  auto go = [&](std::unique_ptr<ChildProcess>& child) {
    child =
        std::make_unique<ChildProcess>(SOBESEDNIK_TERM, base_.location(), std::function<bool()>{},
                                       std::vector<std::string>{"--forget", "лишний ответ"});
  };
  cutOff([&] { writeBase(base_); }, [] { return std::unique_ptr<ChildProcess>(); }, go, "--forget");
}

}  // namespace
}  // namespace sobesednik
