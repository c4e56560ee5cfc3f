// sobesednik-term learns in a loop and is killed with SIGKILL at random
// moments. After every kill each learning file (W1.Dat, W2.Dat, Words.Dat)
// must be a whole document that the system saved: byte for byte the RTF of
// the state after the last command that showed its phrase, or of a state that
// one of the saves of the next command made, and the three together must be
// one of those states. So nothing shown is ever lost, files only grow as the
// say command makes them grow, and no file is ever a mix of two versions.
//
// The model below follows the say command on this Base: every input is new
// and its key hides no other key, so each command reaches the memory stage,
// files its input after the first command of a run, adds its key and attaches
// its phrase to the previous reply's key when that key is known.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "base_file.h"
#include "child_process.h"
#include "cp1251.h"
#include "expect_error.h"
#include "key_line.h"
#include "normalize.h"
#include "rtf_writer.h"
#include "test_base.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::cp;
using testing::TestBase;

// Under AddressSanitizer every start of the program costs several times as
// much, so the sanitizer run kills half as often; the plain run kills 200 times.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKills = 100;
#else
constexpr int kKills = 200;
#endif
#else
constexpr int kKills = 200;
#endif
constexpr int kInputsPerRun = 4;

// The three files that the say command writes, as lines.
struct LearnedFiles {
  std::vector<std::string> w1;
  std::vector<std::string> w2;
  std::vector<std::string> words;
  bool operator==(const LearnedFiles&) const = default;
};

std::optional<std::size_t> keyLine(const std::vector<std::string>& words, std::string_view key) {
  for (std::size_t i = 1; i < words.size(); ++i)
    if (learningKey(words[i]) == key) return i;
  return std::nullopt;
}

// The states that the saves of one say command leave, in order: the filing of
// `input` in W1.Dat or W2.Dat, the new key, the attached phrase. `prevReply`
// is the reply before it, empty for the first command of a run.
std::vector<LearnedFiles> savesOf(const LearnedFiles& before, const std::string& input,
                                  const std::string& prevReply) {
  std::vector<LearnedFiles> saves;
  LearnedFiles s = before;
  const std::string phrase = normalizePhrase(input);
  const std::vector<std::string>& replyFile = phrase.ends_with('?') ? s.w1 : s.w2;
  const bool known = replyFile.size() > 1 &&
                     std::find(replyFile.begin() + 1, replyFile.end(), phrase) != replyFile.end();
  if (!known) {
    if (prevReply.empty()) return saves;
    (prevReply.find('?') != std::string::npos ? s.w1 : s.w2).push_back(input);
    saves.push_back(s);
  }
  const std::string key = upperFold(input);
  if (keyLine(s.words, key)) return saves;
  s.words.push_back(key + "^");
  saves.push_back(s);
  const std::string prevKey = upperFold(prevReply);
  if (prevKey.empty()) return saves;
  if (std::optional<std::size_t> i = keyLine(s.words, prevKey)) {
    std::string line = s.words[*i] + phrase + ";";
    s.words.erase(s.words.begin() + static_cast<std::ptrdiff_t>(*i));
    s.words.push_back(std::move(line));
    saves.push_back(s);
  }
  return saves;
}

// Complete lines of a child's output, without their line breaks.
std::vector<std::string> completeLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string describe(const std::vector<std::string>& lines) {
  std::ostringstream out;
  out << lines.size() << " lines";
  if (!lines.empty()) out << ", last «" << cp1251ToUtf8(lines.back()) << "»";
  return out.str();
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.words = {cp("Фразы")};
    model_.w1 = {cp("Отлично.")};
    model_.w2 = {cp("Как дела?")};
    writeModel();
    base_.writeRtf("Povtor.Dat", {cp("Ты повторяешься.")});
    base_.writeRtf("X.Dat", {cp("Не груби.")});
    base_.writeRtf("Pause.Dat", {cp("Скучно.")});
    for (const char* name : {"Povtor.Dat", "X.Dat", "Pause.Dat"})
      readOnlyFiles_[name] = base_.raw(name);
  }

  void writeModel() {
    base_.writeRtf("W1.Dat", model_.w1);
    base_.writeRtf("W2.Dat", model_.w2);
    base_.writeRtf("Words.Dat", model_.words);
  }

  // The next inputs, all distinct; every fourth is a question, so that both
  // W1.Dat and W2.Dat give replies and receive inputs.
  std::vector<std::string> nextInputs(int count) {
    std::vector<std::string> inputs;
    for (int i = 0; i < count; ++i, ++inputCounter_)
      inputs.push_back(cp("мысль " + std::to_string(inputCounter_) + " дальше") +
                       (inputCounter_ % 4 == 3 ? "?" : ""));
    return inputs;
  }

  static std::string asUtf8Lines(const std::vector<std::string>& inputs) {
    std::string text;
    for (const std::string& input : inputs) text += cp1251ToUtf8(input) + "\n";
    return text;
  }

  // Checks what a run left: its outputs against its inputs, the files against
  // the model, the folder against stray files. The model moves to the state
  // found on disk. Sets *partial when the files hold saves of the command
  // that was cut off.
  void checkRun(const std::vector<std::string>& inputs, const ChildProcess::Result& result,
                pid_t runPid, const std::string& what, bool* partial = nullptr) {
    const LearnedFiles atStart = model_;
    // Standard error: the startup status with the count of the model, nothing else.
    const std::string count = std::to_string(static_cast<long long>(model_.words.size()) - 1);
    for (const std::string& line : completeLines(result.err))
      ASSERT_TRUE(line == "Загрузка окончена" ||
                  line == "Загружено фраз выученных программой: " + count)
          << what << ": unexpected status «" << line << "»";

    // Standard output: the phrase and the reply of each completed command, in
    // the order of the inputs.
    const std::vector<std::string> out = completeLines(result.out);
    const std::size_t completed = (out.size() + 1) / 2;
    ASSERT_LE(completed, inputs.size()) << what;
    std::string prevReply;
    for (std::size_t i = 0; i < completed; ++i) {
      ASSERT_EQ(out[2 * i], cp1251ToUtf8(normalizePhrase(inputs[i]))) << what << ", command " << i;
      std::vector<LearnedFiles> saves = savesOf(model_, inputs[i], prevReply);
      if (!saves.empty()) model_ = saves.back();
      if (2 * i + 1 < out.size()) prevReply = *utf8ToCp1251(out[2 * i + 1]);
    }

    const LearnedFiles completedState = model_;

    // What may be on disk: the state after the last completed command, or
    // after one of the saves of the command that ran when the kill came.
    std::vector<LearnedFiles> possible = {model_};
    if (out.size() % 2 == 0 && completed < inputs.size()) {
      for (LearnedFiles& s : savesOf(model_, inputs[completed], prevReply))
        possible.push_back(std::move(s));
    }
    const std::string w1 = base_.raw("W1.Dat");
    const std::string w2 = base_.raw("W2.Dat");
    const std::string words = base_.raw("Words.Dat");
    std::size_t found = possible.size();
    for (std::size_t k = 0; k < possible.size() && found == possible.size(); ++k)
      if (w1 == writeRtfLines(possible[k].w1) && w2 == writeRtfLines(possible[k].w2) &&
          words == writeRtfLines(possible[k].words))
        found = k;
    ASSERT_LT(found, possible.size())
        << what << ": the files are no state that the saves could leave.\n  W1.Dat: "
        << describe(decodeBaseFile(w1)) << " (model " << describe(model_.w1)
        << ")\n  W2.Dat: " << describe(decodeBaseFile(w2)) << " (model " << describe(model_.w2)
        << ")\n  Words.Dat: " << describe(decodeBaseFile(words)) << " (model "
        << describe(model_.words) << ")";
    if (partial) *partial = found > 0;
    model_ = possible[found];

    for (const auto& [name, bytes] : readOnlyFiles_)
      ASSERT_EQ(base_.raw(name), bytes) << what << ": " << name << " was never to be written";

    // Nothing in Base but the six files and the temporary files of killed
    // saves; a save that completed took away those of earlier processes.
    const std::map<std::string, bool> savedByACompletedCommand = {
        {"W1.Dat", completedState.w1 != atStart.w1},
        {"W2.Dat", completedState.w2 != atStart.w2},
        {"Words.Dat", completedState.words != atStart.words}};
    static const std::regex kTemporary(R"(\.(W1\.Dat|W2\.Dat|Words\.Dat)\.(\d+)\.\d+\.tmp)");
    for (const std::string& name : base_.entries()) {
      if (std::find(testing::kBaseFiles.begin(), testing::kBaseFiles.end(), name) !=
          testing::kBaseFiles.end())
        continue;
      std::smatch match;
      ASSERT_TRUE(std::regex_match(name, match, kTemporary)) << what << ": stray file " << name;
      const pid_t saver = std::stoi(match[2].str());
      ASSERT_TRUE(saver == runPid || killed_.count(saver))
          << what << ": " << name << " is no temporary file of a killed save";
      ASSERT_FALSE(saver != runPid && savedByACompletedCommand.at(match[1].str()))
          << what << ": " << name << " outlived a completed save of its file";
    }
  }

  ChildProcess startTerm() { return ChildProcess(SOBESEDNIK_TERM, base_.location()); }

  TestBase base_{TestBase::Where::kDisk};
  LearnedFiles model_;
  std::map<std::string, std::string> readOnlyFiles_;
  std::set<pid_t> killed_;
  int inputCounter_ = 1;
};

TEST_F(KillTest, EverySavedLineSurvivesSigkillAtAnyMoment) {
  using Clock = std::chrono::steady_clock;

  // A run to the end sets the kill moments. One kill in eight comes during the
  // startup: between the start of the process and the output of its first
  // command, which learns nothing. The others come after that output, while
  // the commands after it learn.
  std::chrono::microseconds startup{};
  std::chrono::microseconds span{};
  {
    const std::vector<std::string> inputs = nextInputs(kInputsPerRun);
    const Clock::time_point start = Clock::now();
    ChildProcess child = startTerm();
    const pid_t pid = child.pid();
    ASSERT_TRUE(child.write(asUtf8Lines(inputs)));
    std::string out = child.readLines(1);
    startup = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    out += child.readLines(2 * kInputsPerRun - 1);
    span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ChildProcess::Result result = child.finish();
    ASSERT_EQ(result.status, 0) << result.err;
    result.out = out + result.out;
    checkRun(inputs, result, pid, "run to the end");
    ASSERT_FALSE(HasFatalFailure());
  }

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> duringStartup(0, startup.count());
  std::uniform_int_distribution<long> whileLearning(0, (span - startup).count());
  int partial = 0;
  int leftTemporary = 0;
  int beforeAnyCommand = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    const std::vector<std::string> inputs = nextInputs(kInputsPerRun);
    const std::size_t entriesBefore = base_.entries().size();
    ChildProcess child = startTerm();
    ASSERT_TRUE(child.write(asUtf8Lines(inputs)));
    std::string shown;
    if (random() % 8 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(duringStartup(random)));
    } else {
      shown = child.readLines(1);
      std::this_thread::sleep_for(std::chrono::microseconds(whileLearning(random)));
    }
    const pid_t pid = child.pid();
    killed_.insert(pid);
    ChildProcess::Result result = child.kill();
    ASSERT_EQ(result.status, 128 + SIGKILL) << "the run ended before its kill: " << result.err;
    result.out = shown + result.out;
    bool partialCommand = false;
    checkRun(inputs, result, pid, "kill " + std::to_string(kill), &partialCommand);
    if (HasFatalFailure()) return;
    partial += partialCommand;
    leftTemporary += base_.entries().size() > entriesBefore;
    beforeAnyCommand += result.out.empty();
  }

  // A last run to the end loads whatever the kills left and learns on.
  const std::vector<std::string> inputs = nextInputs(kInputsPerRun);
  ChildProcess child = startTerm();
  const pid_t pid = child.pid();
  ASSERT_TRUE(child.write(asUtf8Lines(inputs)));
  const ChildProcess::Result result = child.finish();
  ASSERT_EQ(result.status, 0) << result.err;
  checkRun(inputs, result, pid, "last run");

  std::cout << kKills << " kills, in the startup (" << startup.count() << " us) or up to "
            << (span - startup).count() << " us after the first reply: " << beforeAnyCommand
            << " before the first reply, " << partial << " amid a command's saves, "
            << leftTemporary << " left a temporary file; " << model_.words.size() - 1
            << " keys learned\n";
}

// After a crash the program may well start again with the process id of the
// run that was killed (ids are reused, and a desktop session starts programs
// in the same order after every boot): the names of that run's cut-off saves
// are taken, and they must neither fail a save nor stay for good.
TEST_F(KillTest, RunWithTheProcessIdOfAKilledRunLearnsAsUsual) {
  // Statements only, answered from W2.Dat, which holds no question: every
  // input after the first is filed in W2.Dat and adds its key to Words.Dat.
  model_.w2 = {cp("Ага.")};
  writeModel();
  // Runs in the child, in the folder that holds Base.
  auto leaveCutOffSaves = [] {
    for (const char* file : {"W2.Dat", "Words.Dat"})
      for (int n = 0; n < 64; ++n) {
        const std::string name = "Base/." + std::string(file) + "." + std::to_string(::getpid()) +
                                 "." + std::to_string(n) + ".tmp";
        if (!std::ofstream(name).good()) return false;
      }
    return true;
  };
  for (const char* run : {"run with the killed run's process id", "next run"}) {
    std::vector<std::string> inputs;
    for (int i = 0; i < 6; ++i, ++inputCounter_)
      inputs.push_back(cp("мысль " + std::to_string(inputCounter_) + " дальше"));
    const bool reused = run == std::string("run with the killed run's process id");
    ChildProcess child(SOBESEDNIK_TERM, base_.location(),
                       reused ? std::function<bool()>(leaveCutOffSaves) : nullptr);
    const pid_t pid = child.pid();
    if (reused) killed_.insert(pid);
    ASSERT_TRUE(child.write(asUtf8Lines(inputs)));
    const ChildProcess::Result result = child.finish();
    ASSERT_EQ(result.status, 0) << run << ": " << result.err;
    EXPECT_EQ(completeLines(result.out).size(), 12u) << run;
    checkRun(inputs, result, pid, run);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(base_.entries(), testing::kBaseFiles);
}

}  // namespace
}  // namespace sobesednik
