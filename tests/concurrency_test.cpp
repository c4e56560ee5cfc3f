// Several sobesednik-term processes at once on one Base folder lose nothing
// they learn: each say command holds the folder from its first load to its
// last save, so the files end as some one-after-another order of all the
// commands leaves them.
//
// Every phrase here is new and its key hides no other key (all phrases have
// one length and differ in their numbers), so every command reaches the
// memory stage: it files its input in W1.Dat or W2.Dat and adds its key to
// Words.Dat, except the first command of each program, which has no reply
// before it and files and learns nothing. Which file receives an input and
// which key line a phrase is attached to depend on the order the commands
// ran in; the counts and the sets of filed lines and keys do not.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "cp1251.h"
#include "expect_error.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::cp;
using testing::TestBase;

constexpr int kPrograms = 3;
constexpr int kPhrases = 60;  // said by each program

const std::string kStatus =
    "Загрузка окончена\n"
    "Загружено фраз выученных программой: 0\n";

// One phrase in its three forms, in UTF-8: as typed, as shown (and attached
// to a key line) and as its key. Every fourth is a question, so both W1.Dat
// and W2.Dat give replies and receive inputs.
struct Phrase {
  std::string typed;
  std::string shown;
  std::string key;
};

Phrase phrase(int program, int index) {
  char number[16];
  std::snprintf(number, sizeof number, " %d %03d ", program, index);
  const std::string end = index % 4 == 3 ? "?" : ".";
  return {"слово" + std::string(number) + "конец" + end,
          "Слово" + std::string(number) + "конец" + end,
          "СЛОВО" + std::string(number) + "КОНЕЦ" + end};
}

// Lines of a child's output, without their line breaks.
std::vector<std::string> outputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(Concurrency, ThreeProgramsOnOneFolderLoseNothing) {
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("Words.Dat", {cp("Фразы")});
  base.writePlain("W1.Dat", {cp("Как дела?")});
  base.writePlain("W2.Dat", {cp("Ага.")});
  base.writePlain("Povtor.Dat", {cp("Ты повторяешься.")});
  base.writePlain("X.Dat", {cp("Не груби.")});
  base.writePlain("Pause.Dat", {cp("Скучно.")});

  // What the programs must leave, in Windows-1251: every input but the first
  // of each program filed once, and its key learned once.
  std::multiset<std::string> filed;
  std::multiset<std::string> keys;
  std::set<std::string> attachable;                       // the shown forms of the learning phrases
  std::set<std::string> replies = {"Как дела?", "Ага."};  // UTF-8
  for (int program = 1; program <= kPrograms; ++program)
    for (int index = 0; index < kPhrases; ++index) {
      const Phrase p = phrase(program, index);
      replies.insert(p.typed);
      if (index == 0) continue;
      filed.insert(cp(p.typed));
      keys.insert(cp(p.key));
      attachable.insert(cp(p.shown));
    }
  ASSERT_EQ(filed.size(), static_cast<std::size_t>(kPrograms * (kPhrases - 1)));

  // All programs have made their startup load before any of them is given a
  // phrase, so each reports the empty base; then all say theirs at once.
  std::vector<std::unique_ptr<ChildProcess>> programs;
  for (int program = 1; program <= kPrograms; ++program)
    programs.push_back(std::make_unique<ChildProcess>(SOBESEDNIK_TERM, base.location()));
  for (auto& program : programs) ASSERT_EQ(program->readErrorLines(2), kStatus);
  for (int program = 1; program <= kPrograms; ++program) {
    std::string input;
    for (int index = 0; index < kPhrases; ++index) input += phrase(program, index).typed + "\n";
    ASSERT_TRUE(programs[program - 1]->write(input));
  }
  for (auto& program : programs) program->closeInput();

  for (int program = 1; program <= kPrograms; ++program) {
    const ChildProcess::Result result = programs[program - 1]->finish();
    const std::string what = "program " + std::to_string(program);
    EXPECT_EQ(result.status, 0) << what;
    EXPECT_EQ(result.err, "") << what;
    // Each command shows its phrase and a reply from W1.Dat or W2.Dat: their
    // first lines or an input filed there.
    const std::vector<std::string> out = outputLines(result.out);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(2 * kPhrases)) << what;
    for (int index = 0; index < kPhrases; ++index) {
      EXPECT_EQ(out[2 * index], phrase(program, index).shown) << what << ", phrase " << index;
      EXPECT_EQ(replies.count(out[2 * index + 1]), 1u)
          << what << ", phrase " << index << ": reply «" << out[2 * index + 1] << "»";
    }
  }

  // W1.Dat and W2.Dat: their first lines, then every filed input once.
  const std::vector<std::string> w1 = base.lines("W1.Dat");
  const std::vector<std::string> w2 = base.lines("W2.Dat");
  ASSERT_FALSE(w1.empty());
  ASSERT_FALSE(w2.empty());
  EXPECT_EQ(w1[0], cp("Как дела?"));
  EXPECT_EQ(w2[0], cp("Ага."));
  std::multiset<std::string> filedOnDisk(w1.begin() + 1, w1.end());
  filedOnDisk.insert(w2.begin() + 1, w2.end());
  EXPECT_EQ(filedOnDisk.size(), filed.size()) << "lines filed in W1.Dat and W2.Dat";
  EXPECT_TRUE(filedOnDisk == filed) << "the filed lines are not the inputs, each once";

  // Words.Dat: its first line, then one line for every learned key. A key
  // line is "KEY^" and the phrases attached to it, each "Phrase;"; a
  // learning command attaches its phrase once at most.
  const std::vector<std::string> words = base.lines("Words.Dat");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], cp("Фразы"));
  EXPECT_EQ(words.size() - 1, keys.size()) << "key lines in Words.Dat";
  std::multiset<std::string> keysOnDisk;
  std::multiset<std::string> attached;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& line = words[i];
    const std::size_t caret = line.find('^');
    ASSERT_NE(caret, std::string::npos) << "line " << i << ": «" << cp1251ToUtf8(line) << "»";
    keysOnDisk.insert(line.substr(0, caret));
    for (std::size_t start = caret + 1; start < line.size();) {
      const std::size_t semicolon = line.find(';', start);
      ASSERT_NE(semicolon, std::string::npos) << "line " << i << ": «" << cp1251ToUtf8(line) << "»";
      attached.insert(line.substr(start, semicolon - start));
      start = semicolon + 1;
    }
  }
  EXPECT_TRUE(keysOnDisk == keys) << "the keys are not those of the inputs, each once";
  for (const std::string& shown : attached) {
    EXPECT_EQ(attachable.count(shown), 1u) << "attached: «" << cp1251ToUtf8(shown) << "»";
    EXPECT_EQ(attached.count(shown), 1u) << "attached twice: «" << cp1251ToUtf8(shown) << "»";
  }

  // No temporary file stays, and nothing was written to the other files.
  EXPECT_EQ(base.entries(), testing::kBaseFiles);
  EXPECT_EQ(base.lines("Povtor.Dat"), std::vector<std::string>{cp("Ты повторяешься.")});
  EXPECT_EQ(base.lines("X.Dat"), std::vector<std::string>{cp("Не груби.")});
  EXPECT_EQ(base.lines("Pause.Dat"), std::vector<std::string>{cp("Скучно.")});
}

}  // namespace
}  // namespace sobesednik
