// Finding a text in the phrase base, letters folded as the keyword scan
// folds them, and forgetting it as a reply of every key and a line of the
// memory files.
#include "phrase_search.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "base_names.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using Part = Occurrence::Part;

class PhraseSearchTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
    writeBase("Words.Dat",
              {"Фразы", "ПРИВЕТ^Здравствуй!;Пока.;", "ПОКА^Пока.;До встречи;", "КАК ДЕЛА^Пока"});
    writeBase("W1.Dat", {"Да.", "пока", "Пока."});
    writeBase("W2.Dat", {"Ну и?", "пока"});
  }
  testing::ScriptedRandom random;
  ReplyEngine engine{folder(), random};
};

TEST_F(PhraseSearchTest, FindsKeysRepliesAndLinesWhateverTheLetterCase) {
  const std::vector<Occurrence> found = engine.find(cp("пок"));
  struct Expected {
    std::string_view file;
    std::size_t line;
    Part part;
    const char* text;
  } expected[] = {
      {kWordsDat, 1, Part::kReply, "Пока."}, {kWordsDat, 2, Part::kKey, "ПОКА"},
      {kWordsDat, 2, Part::kReply, "Пока."}, {kWordsDat, 3, Part::kReply, "Пока"},
      {kW1Dat, 1, Part::kLine, "пока"},      {kW1Dat, 2, Part::kLine, "Пока."},
      {kW2Dat, 1, Part::kLine, "пока"},
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].file, expected[i].file) << i;
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_EQ(found[i].part, expected[i].part) << i;
    EXPECT_EQ(found[i].text, cp(expected[i].text)) << i;
  }
  EXPECT_EQ(found[0].key, cp("ПРИВЕТ"));
  EXPECT_TRUE(engine.find(cp("трамвай")).empty());
}

TEST_F(PhraseSearchTest, ForgetsATextAsAReplyOfEveryKeyAndALineOfTheMemory) {
  const std::vector<Occurrence> removed = engine.forgetText(cp("пока"));
  // «Пока.» is the reply a say command stores for «пока»; the lines filed
  // are the text as typed.
  EXPECT_EQ(removed.size(), 4u);
  EXPECT_EQ(readBase("Words.Dat"),
            cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;", "ПОКА^До встречи;", "КАК ДЕЛА^Пока"}));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "Пока."}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну и?"}));
  EXPECT_TRUE(engine.forgetText(cp("пока")).empty()) << "nothing left to forget";

  // A key whose every reply goes keeps its key.
  engine.forgetText(cp("До встречи"));
  EXPECT_EQ(readBase("Words.Dat")[2], cp("ПОКА^"));
}

// A searcher takes every letter without regard to case, Latin ones too,
// and Ё for Е; a stored input is found also as the transcript shows it.
TEST_F(PhraseSearchTest, FindsLatinLettersAnyCaseYoAsYeAndInputsAsShown) {
  writeBase("Words.Dat", {"Фразы", "ЁЖИК^Hello, ёжик!;", "ПРИВЕТ^Ежик;"});
  writeBase("W1.Dat", {"синий трактор едет", "синий трактор едет,", "Синий трактор едет!"});
  writeBase("W2.Dat", {"hello"});
  const struct {
    const char* query;
    std::vector<std::pair<std::string_view, std::size_t>> places;
  } cases[] = {
      {"HELLO", {{kWordsDat, 1}, {kW2Dat, 0}}},
      {"hello", {{kWordsDat, 1}, {kW2Dat, 0}}},
      {"ежик", {{kWordsDat, 1}, {kWordsDat, 1}, {kWordsDat, 2}}},
      {"ЁЖИК", {{kWordsDat, 1}, {kWordsDat, 1}, {kWordsDat, 2}}},
      {"Синий трактор едет.", {{kW1Dat, 0}, {kW1Dat, 1}}},
      {"трактор едет.", {{kW1Dat, 0}, {kW1Dat, 1}}},
      {"трактор едет!", {{kW1Dat, 2}}},
      {"едет,", {{kW1Dat, 1}}},
      {"Hello.", {{kW2Dat, 0}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string_view, std::size_t>> places;
    for (const Occurrence& place : engine.find(cp(c.query)))
      places.emplace_back(place.file, place.line);
    EXPECT_EQ(places, c.places) << c.query;
  }
}

TEST_F(PhraseSearchTest, ForgetsAnInputAsTheTranscriptShowsIt) {
  writeBase("W1.Dat", {"Да.", "синий трактор едет", "синий трактор едет,", "синий трактор"});
  writeBase("W2.Dat", {"Синий трактор едет.", "ну и?"});
  const std::vector<Occurrence> removed = engine.forgetText(cp("Синий трактор едет."));
  EXPECT_EQ(removed.size(), 3u);
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "синий трактор"}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"ну и?"}));
}

TEST_F(PhraseSearchTest, ForgettingChangesNoFileWhenOneCannotBeWritten) {
  makeReadOnly("W2.Dat");
  const auto words = rawBase("Words.Dat");
  const auto w1 = rawBase("W1.Dat");
  EXPECT_THROW(engine.forgetText(cp("пока")), BaseFileError);
  EXPECT_EQ(rawBase("Words.Dat"), words);
  EXPECT_EQ(rawBase("W1.Dat"), w1);
}

}  // namespace
}  // namespace sobesednik
