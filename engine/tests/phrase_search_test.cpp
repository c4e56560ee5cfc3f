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
