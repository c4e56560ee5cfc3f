/*
 * Tests the keyword stage against a Words.Dat written by the fixture. The stage takes the first
 * line after the header whose key is found in the folded input and draws one of that line's
 * ";"-separated replies into LastReply, which ends the pipeline. When no line fits, LastReply is
 * left alone and the stage passes on. Each case rewrites the base and the input and scripts the
 * draw. It then checks the reply and the single bound the draw was asked over.
 */
#include "keyword_stage.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::StageTest;

class KeywordStageTest : public StageTest {};

struct HitCase {
  const char* name;
  std::vector<std::string> words;  // Words.Dat, header line first
  const char* input;
  std::size_t draw;
  std::size_t drawnOver;  // the count of ";" of the hit line
  const char* reply;
};

TEST_F(KeywordStageTest, Hits) {
  // The «; in the key» pair shows that the bound is the count of ';' in the whole line. «А;Б^В;»
  // has two: draw 0 gives «В», and draw 1 gives «Б^В», the text between the first and second ';'.
  const HitCase cases[] = {
      {"first reply", {"H", "ПРИВЕТ^Привет!;Здравствуй.;"}, "привет всем", 0, 2, "Привет!"},
      {"second reply", {"H", "ПРИВЕТ^Привет!;Здравствуй.;"}, "привет всем", 1, 2, "Здравствуй."},
      {"first line in file order wins", {"H", "ПРИВЕТ^А.;", "ВСЕМ^Б.;"}, "привет всем", 0, 1, "А."},
      {"other order", {"H", "ВСЕМ^Б.;", "ПРИВЕТ^А.;"}, "привет всем", 0, 1, "Б."},
      {"nearer the top wins over a longer key",
       {"H", "ВСЕМ^Б.;", "ПРИВЕТ ВСЕМ^А.;"},
       "привет всем",
       0,
       1,
       "Б."},
      {"line without replies passed over",
       {"H", "ПРИВЕТ^", "ПРИВЕТ^Ну, привет.;"},
       "привет",
       0,
       1,
       "Ну, привет."},
      {"line without caret skipped", {"H", "ПРИВЕТ", "ПРИВЕТ^Да.;"}, "привет", 0, 1, "Да."},
      {"empty line skipped", {"H", "", "ПРИВЕТ^Да.;"}, "привет", 0, 1, "Да."},
      {"header never answers", {"ПРИВЕТ^Нет.;", "ПРИВЕТ^Да.;"}, "привет", 0, 1, "Да."},
      {"; in the key counts, r = 1", {"H", "А;Б^В;"}, "а;б", 0, 2, "В"},
      {"; in the key counts, r = 2", {"H", "А;Б^В;"}, "а;б", 1, 2, "Б^В"},
      {"no ; at all: n = 0, to the end", {"H", "ДА^Ага"}, "да", 0, 0, "Ага"},
      {"reply shown exactly, spaces kept", {"H", "ДА^ага  ;"}, "да", 0, 1, "ага  "},
      {"caret first belongs to the key", {"H", "^А^Б;"}, "^а", 0, 1, "Б"},
      {"key found by the scan, not as a substring",
       {"H", "АБ^Нет.;", "Б^Да.;"},
       "ааб",
       0,
       1,
       "Да."},
      {"whole-word key at the start of the phrase", {"H", " КОТ ^Кот!;"}, "кот", 0, 1, "Кот!"},
      {"whole-word key passed over inside a word",
       {"H", " КОТ ^Кот!;", "ОРЫЙ^Который.;"},
       "который час",
       0,
       1,
       "Который."},
  };
  for (const HitCase& c : cases) {
    writeBase("Words.Dat", c.words);
    typeInput(c.input);
    // Setting the reply to "old" first proves that a hit really overwrites it.
    state.LastReply = "old";
    random.script({c.draw});
    // Requests from earlier cases are cleared, so exactly this case's one draw is compared.
    random.requests.clear();
    auto context = this->context();
    EXPECT_EQ(keywordStage(context), StageOutcome::kEndsPipeline) << c.name;
    EXPECT_EQ(state.LastReply, cp(c.reply)) << c.name;
    EXPECT_EQ(random.requests, std::vector<std::size_t>{c.drawnOver}) << c.name;
  }
}

TEST_F(KeywordStageTest, Misses) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* input;
  } cases[] = {
      {"header only", {"ПРИВЕТ^Да.;"}, "привет"},
      {"empty file", {}, "привет"},
      {"no key occurs", {"H", "ПОКА^Да.;"}, "привет"},
      {"only a line without replies", {"H", "ПРИВЕТ^"}, "привет"},
      {"key in lower case does not match the folded input", {"H", "привет^Да.;"}, "привет"},
      {"whole-word key inside a word", {"H", "КОТ ^Да.;"}, "который"},
      {"key of spaces alone", {"H", " ^Да.;"}, "кот и пёс"},
  };
  for (const Case& c : cases) {
    writeBase("Words.Dat", c.words);
    typeInput(c.input);
    state.LastReply = "old";
    auto context = this->context();
    EXPECT_EQ(keywordStage(context), StageOutcome::kPassesOn) << c.name;
    EXPECT_EQ(state.LastReply, "old") << c.name;
  }
  // Checked once after the loop: requests is never cleared in this test, so this proves that no
  // miss in any case asked for a draw.
  EXPECT_TRUE(random.requests.empty());
}

// A hit saves nothing. Words.Dat keeps its exact bytes, and W1.Dat and W2.Dat still hold their
// single line with its CR LF ending.
TEST_F(KeywordStageTest, HitLeavesEveryFileAsItWas) {
  writeBase("Words.Dat", {"H", "ПРИВЕТ^Привет!;"});
  writeBase("W1.Dat", {"а"});
  writeBase("W2.Dat", {"б"});
  const std::string words = rawBase("Words.Dat");
  typeInput("привет");
  random.script({0});
  auto context = this->context();
  ASSERT_EQ(keywordStage(context), StageOutcome::kEndsPipeline);
  EXPECT_EQ(rawBase("Words.Dat"), words);
  EXPECT_EQ(rawBase("W1.Dat"), "\xE0\r\n");
  EXPECT_EQ(rawBase("W2.Dat"), "\xE1\r\n");
}

// With Words.Dat absent the stage raises the open error naming the file, and the reply keeps its
// old value.
TEST_F(KeywordStageTest, MissingWordsFails) {
  typeInput("привет");
  state.LastReply = "old";
  auto context = this->context();
  testing::expectBaseFileError([&] { keywordStage(context); }, "Cannot open file Base\\Words.Dat");
  EXPECT_EQ(state.LastReply, "old");
}

}  // namespace
}  // namespace sobesednik
