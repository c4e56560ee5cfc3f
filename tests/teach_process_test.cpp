// sobesednik-term --teach as a user runs it: the Base folder ends byte for
// byte as feeding the same lines one by one does, lines that cannot be typed
// are skipped, an interrupted teach changes nothing, a killed one leaves
// every file whole, and a teach waits for a folder that another program
// holds.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "child_process.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::TestBase;

using Files = std::map<std::string, std::string>;

// A few hundred lines that reach every stage on the starter base: keys,
// rude words, a line said twice in a row, questions and statements that are
// new (filed and learned) and answers to them (attached).
std::string variedText() {
  const char* phrases[] = {
      "привет",       "как дела?",         "хорошо, спасибо", "что ты любишь делать?",
      "читать книги", "ты дура",           "какая погода?",   "идёт дождь",
      "мне грустно",  "почему?",           "просто так",      "а ты кто?",
      "я человек",    "сколько тебе лет?", "много",           "пока!",
      "ну и?",        "расскажи сказку",   "не хочу",         "ладно",
  };
  std::string text;
  for (int round = 0; round < 15; ++round) {
    for (const char* phrase : phrases) {
      std::string line = phrase;
      if (round % 4 == 1) line += " " + std::to_string(round);
      text += line + "\n";
      if (round == 3 && line == "идёт дождь") text += line + "\n";  // said again at once
    }
  }
  return text;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class TeachProcessTest : public ::testing::Test {
 protected:
  // A Base folder on disk holding a copy of the starter base.
  static std::unique_ptr<TestBase> starterBase() {
    auto base = std::make_unique<TestBase>(TestBase::Where::kDisk);
    for (const std::string& file : testing::kBaseFiles)
      std::filesystem::copy_file(std::filesystem::path(SOBESEDNIK_DATA_DIR) / "Base" / file,
                                 base->path(file),
                                 std::filesystem::copy_options::overwrite_existing);
    return base;
  }
  static ChildProcess::Result teach(TestBase& base, const std::string& text,
                                    const std::string& seed = "9") {
    writeFile(base.location() + "/text.txt", text);
    ChildProcess term(SOBESEDNIK_TERM, base.location(), {},
                      {"--seed", seed, "--teach", "text.txt"});
    return term.finish();
  }
};

TEST_F(TeachProcessTest, LeavesTheBaseAsFeedingTheLinesOneByOne) {
  const std::string text = variedText();
  auto fed = starterBase();
  {
    ChildProcess term(SOBESEDNIK_TERM, fed->location(), {}, {"--seed", "9"});
    ASSERT_TRUE(term.write(text));
    const ChildProcess::Result result = term.finish();
    ASSERT_EQ(result.status, 0) << result.err;
  }
  auto taught = starterBase();
  const Files before = taught->rawFiles();
  const ChildProcess::Result result = teach(*taught, text);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(taught->rawFiles(), fed->rawFiles());
  EXPECT_NE(taught->rawFiles(), before);
  EXPECT_NE(result.err.find("Обучение окончено: строк взято 301, пропущено 0."), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
  // Another seed draws other replies, so it would learn otherwise.
  auto other = starterBase();
  ASSERT_EQ(teach(*other, text, "10").status, 0);
  EXPECT_NE(other->rawFiles(), fed->rawFiles());
}

TEST_F(TeachProcessTest, SkipsLinesThatCannotBeTypedAndGoesOn) {
  auto taught = starterBase();
  auto fed = starterBase();
  const ChildProcess::Result result = teach(*taught, "привет\ncafé ☺\n\xff\xfe\nкак дела?\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("Строка 2: символа «é» нет в кодировке Windows-1251, пропущена."),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Строка 3: не в кодировке UTF-8, пропущена."), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("строк взято 2, пропущено 2."), std::string::npos) << result.err;
  ChildProcess term(SOBESEDNIK_TERM, fed->location(), {}, {"--seed", "9"});
  ASSERT_TRUE(term.write("привет\nкак дела?\n"));
  ASSERT_EQ(term.finish().status, 0);
  EXPECT_EQ(taught->rawFiles(), fed->rawFiles());
}

// SIGINT or SIGTERM while the text is still being read: the teach stops
// before its first line and changes nothing.
TEST_F(TeachProcessTest, InterruptedTeachChangesNothing) {
  for (int signal : {SIGINT, SIGTERM}) {
    auto base = starterBase();
    const Files before = base->rawFiles();
    ChildProcess term(SOBESEDNIK_TERM, base->location(), {}, {"--teach", "-"});
    ASSERT_TRUE(term.write(variedText()));
    // Wait until the program catches the signal, then send it.
    const std::string status = "/proc/" + std::to_string(term.pid()) + "/status";
    bool catching = false;
    for (int attempt = 0; attempt < 2000 && !catching; ++attempt) {
      std::ifstream in(status);
      for (std::string line; std::getline(in, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
          const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
          catching = (mask >> (signal - 1)) & 1;
        }
      }
      if (!catching) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(catching) << "signal " << signal;
    ::kill(term.pid(), signal);
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.status, 130) << "signal " << signal << ": " << result.err;
    EXPECT_NE(result.err.find("Обучение прервано: файлы базы не изменены."), std::string::npos)
        << result.err;
    EXPECT_EQ(base->rawFiles(), before) << "signal " << signal;
  }
}

// Killed at any moment, every Base file is whole: as before the teach, or
// as after it; and once another program has locked the folder, all of them
// are as before or all as after.
TEST_F(TeachProcessTest, KilledTeachLeavesEveryFileWhole) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += variedText();
  auto done = starterBase();
  const Files before = done->rawFiles();
  ASSERT_EQ(teach(*done, text).status, 0);
  const Files after = done->rawFiles();
  int beforeSeen = 0;
  int afterSeen = 0;
  for (int kill = 0; kill < 30; ++kill) {
    auto base = starterBase();
    writeFile(base->location() + "/text.txt", text);
    ChildProcess term(SOBESEDNIK_TERM, base->location(), {},
                      {"--seed", "9", "--teach", "text.txt"});
    std::this_thread::sleep_for(std::chrono::microseconds(kill * 4000));
    term.kill();
    for (const std::string& file : testing::kBaseFiles) {
      const std::string bytes = base->raw(file);
      EXPECT_TRUE(bytes == before.at(file) || bytes == after.at(file))
          << file << " after a kill at " << kill * 4 << " ms";
    }
    // The next program that locks the folder completes a commit that the
    // kill cut off: then the files are all as before or all as after.
    ChildProcess next(SOBESEDNIK_TERM, base->location());
    ASSERT_EQ(next.finish().status, 0);
    const Files now = base->rawFiles();
    EXPECT_TRUE(now == before || now == after) << "after a kill at " << kill * 4 << " ms";
    beforeSeen += now == before;
    afterSeen += now == after;
    EXPECT_FALSE(std::filesystem::exists(base->base() + "/.commit")) << kill * 4 << " ms";
  }
  EXPECT_GT(beforeSeen + afterSeen, 0);
}

// Another program holds the Base folder: the teach waits, changes nothing
// meanwhile, and teaches once the folder is free.
TEST_F(TeachProcessTest, WaitsForAFolderThatAnotherProgramHolds) {
  auto base = starterBase();
  const Files before = base->rawFiles();
  std::optional<BaseFolder::Lock> held = base->folder().lock();
  writeFile(base->location() + "/text.txt", variedText());
  ChildProcess term(SOBESEDNIK_TERM, base->location(), {}, {"--seed", "9", "--teach", "text.txt"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(base->rawFiles(), before) << "nothing changes while the folder is held";
  held.reset();
  const ChildProcess::Result result = term.finish();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(base->rawFiles(), before);
}

}  // namespace
}  // namespace sobesednik
