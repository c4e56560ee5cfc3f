// Damaged and hostile Base files met on the whole road: the startup load and
// the say command's stages read them, and the stages that learn save them
// again. Each command either completes or ends with one of the system's
// errors, never crashes, hangs or runs out of stack: the commands run on a
// thread with a stack of 1 MB, far less than a reader that recursed into
// 100 000 nested groups would need. What the files held that could be read is
// still there after the command saved them.
#include <pthread.h>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <random>
#include <set>

#include "base_file.h"
#include "base_file_error.h"
#include "base_names.h"
#include "expect_error.h"
#include "random_sources.h"
#include "reply_engine.h"
#include "rtf_writer.h"
#include "shown_dialogue.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::TestBase;

// Runs `work` on a thread with a stack of `stackBytes` and rethrows what it threw.
void onSmallStack(const std::function<void()>& work, std::size_t stackBytes = 1 << 20) {
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
  } job{&work, nullptr};
  pthread_attr_t attributes;
  ASSERT_EQ(::pthread_attr_init(&attributes), 0);
  ASSERT_EQ(::pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    Job* job = static_cast<Job*>(argument);
    try {
      (*job->work)();
    } catch (...) {
      job->error = std::current_exception();
    }
    return nullptr;
  };
  ASSERT_EQ(::pthread_create(&thread, &attributes, run, &job), 0);
  ::pthread_join(thread, nullptr);
  ::pthread_attr_destroy(&attributes);
  if (job.error) std::rethrow_exception(job.error);
}

std::string randomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() % 256);
  return bytes;
}

// A document as the system saves it, cut right after `mark`'s first place in
// its second half, so that a line or more comes before the cut.
std::string rtfCutAfter(const std::string& mark) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i)
    lines.push_back(cp("Строка " + std::to_string(i) + " про жизнь, {скобки} и \\ черту"));
  const std::string rtf = writeRtfLines(lines);
  const std::size_t at = rtf.find(mark, rtf.size() / 2);
  if (at == std::string::npos) ADD_FAILURE() << "no " << mark;
  return rtf.substr(0, at + mark.size());
}

std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'e5\\'f0\\'e2\\'e0\\'ff\\par ";
  rtf.reserve(rtf.size() + depth * (open.size() + close.size()) + 32);
  for (std::size_t i = 0; i < depth; ++i) rtf += open;
  rtf += "\\'e3\\'eb\\'f3\\'e1\\'ee\\'ea\\'ee\\par ";
  for (std::size_t i = 0; i < depth; ++i) rtf += close;
  return rtf + "}";
}

struct BadContent {
  const char* name;
  std::string (*make)();
};

const BadContent kBadContents[] = {
    {"random bytes", [] { return randomBytes(256 * 1024, 1); }},
    {"random bytes after {\\rtf1", [] { return "{\\rtf1 " + randomBytes(256 * 1024, 2); }},
    {"RTF cut after \\'", [] { return rtfCutAfter("\\'"); }},
    {"RTF cut after \\'e", [] { return rtfCutAfter("\\'e"); }},
    {"RTF cut in \\par", [] { return rtfCutAfter("\\pa"); }},
    {"RTF cut after \\", [] { return rtfCutAfter("\\"); }},
    {"100 000 groups deep", [] { return nested(100'000, "{", "}"); }},
    {"100 000 groups deep, never closed", [] { return nested(100'000, "{", ""); }},
    {"100 000 groups closed too often", [] { return nested(100'000, "", "}"); }},
    {"100 000 nested destinations", [] { return nested(100'000, "{\\*\\x ", "}"); }},
    {"100 000 nested font tables",
     [] { return nested(100'000, "{\\fonttbl{\\f0\\fcharset204 A;}", "}"); }},
};

// The commands of each road load the file named; those of the learning files
// save it too.
struct Road {
  const char* file;
  std::vector<const char*> inputs;  // UTF-8; "" for 40 idle ticks
};

const Road kRoads[] = {
    {"Words.Dat", {"привет", "новая мысль"}},  // keyword stages, then learning
    {"W2.Dat", {"привет", "новая мысль"}},     // replies, then filing
    {"W1.Dat", {"привет?", "новая мысль?"}},   // replies to questions
    {"Povtor.Dat", {"привет", "привет"}},      // a repeat
    {"X.Dat", {"ты дура"}},                    // a rude phrase
    {"Pause.Dat", {""}},                       // an idle remark
};

class BadBaseFileTest : public ::testing::Test {
 protected:
  void writeGoodBase() {
    base_.writePlain("Words.Dat", cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;"}));
    base_.writePlain("W1.Dat", cpLines({"Отлично."}));
    base_.writePlain("W2.Dat", cpLines({"Ага."}));
    base_.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
    base_.writePlain("X.Dat", cpLines({"Не груби."}));
    base_.writePlain("Pause.Dat", cpLines({"Скучно."}));
  }

  TestBase base_{TestBase::Where::kDisk};
};

// Every line of `before` is still in `after`, or has had the phrase attached;
// at most `added` lines are new.
void expectNothingLost(const std::vector<std::string>& before,
                       const std::vector<std::string>& after, const std::string& phrase,
                       std::size_t added, const std::string& what) {
  std::multiset<std::string> left(after.begin(), after.end());
  for (const std::string& line : before) {
    auto it = left.find(line);
    if (it == left.end()) it = left.find(line + phrase + ";");
    if (it == left.end()) {
      ADD_FAILURE() << what << ": a line of " << line.size() << " bytes is lost";
      return;
    }
    left.erase(it);
  }
  EXPECT_LE(left.size(), added) << what;
}

TEST_F(BadBaseFileTest, DamagedFilesOnEveryRoad) {
  for (const BadContent& content : kBadContents) {
    const std::string bytes = content.make();
    for (const Road& road : kRoads) {
      const std::string what = std::string(content.name) + " in " + road.file;
      writeGoodBase();
      base_.writeRaw(road.file, bytes);
      const std::vector<std::string> before = decodeBaseFile(bytes);

      testing::FixedDraw random(39);  // line 39 or the last; an idle threshold of 40
      testing::ShownDialogue transcript(base_.folder(), random);
      ReplyEngine& engine = transcript.engine;
      onSmallStack([&] {
        EXPECT_EQ(engine.startupLoad(), road.file == std::string("Words.Dat")
                                            ? static_cast<long long>(before.size()) - 1
                                            : 1)
            << what;
        for (const char* utf8 : road.inputs) {
          const std::size_t lines = transcript.count();
          try {
            if (*utf8 == '\0') {
              for (int tick = 0; tick < 40; ++tick) transcript.idleTick();
              EXPECT_EQ(transcript.count(), lines + 1) << what;
              continue;
            }
            transcript.say(cp(utf8));
            EXPECT_EQ(transcript.count(), lines + 2) << what << ": " << utf8;
          } catch (const BaseFileError& e) {
            ADD_FAILURE() << what << ": " << utf8 << ": " << e.what();
          }
        }
      });

      // The learning files lost nothing that could be read from them.
      const std::vector<std::string> after =
          base_.folder().loadLines(std::string("Base\\") + road.file);
      const std::string phrase =
          transcript.count() >= 2 ? transcript.line(transcript.count() - 2) : std::string();
      const bool learns = road.file == std::string("Words.Dat") ||
                          road.file == std::string("W1.Dat") || road.file == std::string("W2.Dat");
      if (learns) {
        expectNothingLost(before, after, phrase, 1, what);
      } else {
        EXPECT_EQ(base_.raw(road.file), bytes) << what << ": written, though never saved";
      }
    }
  }
}

// Lines of 50 MB: a W2.Dat that is one line without a line break, and a
// Words.Dat whose header line is as long. The startup load counts them, the
// reply is the whole line, and the saves keep both lines whole.
TEST_F(BadBaseFileTest, LinesOf50Megabytes) {
  constexpr std::size_t kSize = 50 << 20;
  std::string huge;
  huge.reserve(kSize + 16);
  for (int i = 0; huge.size() < kSize; ++i) huge += "word" + std::to_string(i) + ' ';
  writeGoodBase();
  base_.writePlain("Words.Dat", {huge, cp("ПРИВЕТ^Здравствуй!;")});
  base_.writeRaw("W2.Dat", huge);

  testing::FixedDraw random(0);
  testing::ShownDialogue transcript(base_.folder(), random);
  onSmallStack([&] {
    EXPECT_EQ(transcript.engine.startupLoad(), 1);
    for (const char* utf8 : {"привет", "как жизнь"}) transcript.say(cp(utf8));
  });
  ASSERT_EQ(transcript.count(), 4u);
  EXPECT_EQ(transcript.line(1), cp("Здравствуй!"));
  EXPECT_TRUE(transcript.line(3) == huge) << "the reply is the whole line of W2.Dat";
  EXPECT_TRUE(base_.folder().loadLines(kW2Dat) ==
              (std::vector<std::string>{huge, cp("как жизнь")}));
  EXPECT_TRUE(base_.folder().loadLines(kWordsDat) ==
              (std::vector<std::string>{huge, cp("ПРИВЕТ^Здравствуй!;"), cp("КАК ЖИЗНЬ^")}));
}

}  // namespace
}  // namespace sobesednik
