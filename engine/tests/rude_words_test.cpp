/*
 * Pins the rude word list entry by entry against expected text converted by cp, checks a few
 * entries as raw bytes, and checks that every entry but the first is already in capitals. It then
 * tests holdsRudeWord on inputs folded with upperFold, as the rudeness stage sees them. The table
 * shows that a listed word inside a longer word counts, but a doubled first letter hides it.
 */
#include "rude_words.h"

#include <gtest/gtest.h>

#include "rudeness_stage.h"
#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::cp;

// Entry 0 is the empty string. Some entries end in a space or an end mark, so a bare word at the
// very end of an input does not match them.
TEST(RudeWordsTest, ListByteForByte) {
  const char* const expected[] = {
      "",          "БЛЯДИ",     "БЛЯДЬ",  "БОЛВАН",   "ВЫРОДКИ",  "ВЫРОДКОМ", "ВЫРОДКУ", "ВЫРОДОК",
      "ЕБАТЬ",     "ЕБЛАН",     "ЕБЛО",   "ДЕБИЛ",    "ДУРА",     "ДУРОЙ",    "ДУРЫ",    "МАНДА",
      "МРАЗЬ",     "МУДАК",     "МУДИЛА", "МУДАЗВОН", "МУДОЗВОН", "МУРЛО",    "ПИЗД",    "ПИЗДЕЦ",
      "ПРИДУРОК",  "СОТРУ",     "СУКА",   "СУКИ",     "СУКУ",     "СУЧКА",    "СУЧКИ",   "ТРАХАТЬ",
      "ТРАХНУТАЯ", "ТРАХНУТЫЙ", "УЁБИЩЕ", "УЁБИЩУ",   "УРОД",     "ХЕР ",     "ХЕР,",    "ХЕР.",
      "ХЕР!",      "ХЕР?",      "ХУИСОС", "ХУЙ",      "ЧУРК",
  };
  // The list must keep exactly 45 entries in this order, since each expectation is checked by
  // index.
  const std::span<const std::string_view> list = rudeWordList();
  ASSERT_EQ(list.size(), 45u);
  for (std::size_t j = 0; j < list.size(); ++j) EXPECT_EQ(list[j], cp(expected[j])) << "line " << j;
  // These entries are compared as raw bytes, independent of cp, so a change in cp cannot hide a
  // change in the list.
  EXPECT_EQ(list[34], "\xD3\xA8\xC1\xC8\xD9\xC5") << "line 34 with Ё as 0xA8";
  EXPECT_EQ(list[35], "\xD3\xA8\xC1\xC8\xD9\xD3") << "line 35 with Ё as 0xA8";
  EXPECT_EQ(list[37], "\xD5\xC5\xD0 ") << "line 37 ends in a space";
  // The loop starts at 1 because entry 0 is empty.
  for (std::size_t j = 1; j < list.size(); ++j)
    EXPECT_EQ(upperFold(list[j]), list[j]) << "line " << j << " is in capitals";
}

TEST(RudeWordsTest, PhrasesAfterTheFold) {
  struct Case {
    const char* name;
    const char* input;  // as typed
    bool rude;
  } cases[] = {
      {"plain word", "ты дура", true},
      {"inside a longer word: команда", "команда", true},
      {"inside: процедура", "процедура", true},
      {"inside: дурак", "дурак", true},
      {"inside: уродливый", "уродливый", true},
      {"хер without a following mark", "иди на хер", false},
      {"хер with a full stop", "иди на хер.", true},
      {"хер with a space", "хер там", true},
      {"хер with ?", "хер?", true},
      {"херово", "херово", false},
      {"with Ё", "уёбище", true},
      {"with Е for Ё", "уебище", false},
      {"doubled first letter hides the word", "ссука", false},
      {"separate letter does not", "с сука", true},
      {"harmless", "привет, как дела?", false},
      {"line 0 never matches an empty key", "", false},
  };
  // Each input is folded first. Since «уебище» does not match while «уёбище» does, the fold keeps
  // Ё distinct from Е here. An empty input matches nothing, even though entry 0 is empty.
  for (const Case& c : cases) EXPECT_EQ(holdsRudeWord(upperFold(cp(c.input))), c.rude) << c.name;
}

}  // namespace
}  // namespace sobesednik
