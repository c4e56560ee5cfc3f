/*
 * Checks that normalizePhrase and upperFold, applied to the same raw input, give the expected
 * Phrase and PhraseKey for a table of inputs. It also checks that a phrase grows by at most one
 * byte and ends in an end mark, and that empty input stays empty. Every string goes through cp
 * before comparison, so the checks are on the converted bytes.
 */
#include "normalize.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::cp;

// One row of the table. name only labels a failing row, and phrase and phraseKey are the expected
// outputs for input.
struct Case {
  const char* name;
  const char* input;  // UTF-8, as typed
  const char* phrase;
  const char* phraseKey;
};

// Phrase and PhraseKey of an input: normalizePhrase() and upperFold() of the
// same raw text.
TEST(NormalizeTest, PhraseAndPhraseKey) {
  // The rows show how the two outputs part ways. For «привет,» the phrase ends in a full stop, but
  // the key keeps the comma. «ну?!» keeps both marks in both outputs. The phrase capitalizes only
  // the first character of the input: a leading space blocks it, and «ї» is left lowercase. The
  // key folds every Russian letter but, as «їЖАК» shows, not «ї».
  const Case cases[] = {
      {"plain word", "привет", "Привет.", "ПРИВЕТ"},
      {"final comma", "привет,", "Привет.", "ПРИВЕТ,"},
      {"question", "как дела?", "Как дела?", "КАК ДЕЛА?"},
      {"?! stays", "ну?!", "Ну?!", "НУ?!"},
      {"!? stays", "ну!?", "Ну!?", "НУ!?"},
      {"ellipsis", "ну...", "Ну...", "НУ..."},
      {"yo", "ёлка", "Ёлка.", "ЁЛКА"},
      {"capital stays, inner comma", "Привет, мир", "Привет, мир.", "ПРИВЕТ, МИР"},
      {"latin", "hello", "hello.", "hello"},
      {"digits", "2 + 2", "2 + 2.", "2 + 2"},
      {"one lowercase letter", "я", "Я.", "Я"},
      {"lone comma", ",", ".", ","},
      {"lone !", "!", "!", "!"},
      {"lone ?", "?", "?", "?"},
      {"lone .", ".", ".", "."},
      {"two commas", ",,", ",.", ",,"},
      {"leading space keeps the letter", " привет", " привет.", " ПРИВЕТ"},
      {"trailing space gets a full stop after it", "привет ", "Привет .", "ПРИВЕТ "},
      {"only spaces", "  ", "  .", "  "},
      {"first letter only", "мир Мир мир", "Мир Мир мир.", "МИР МИР МИР"},
      {"non-Russian Cyrillic first letter stays", "їжак", "їжак.", "їЖАК"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizePhrase(cp(c.input)), cp(c.phrase)) << c.name;
    EXPECT_EQ(upperFold(cp(c.input)), cp(c.phraseKey)) << c.name;
  }
}

// normalizePhrase at most appends one end mark. For example, «привет» becomes «Привет.» while
// «ну?!» keeps its length; each listed input must end in «.», «!» or «?» afterwards.
TEST(NormalizeTest, PhraseIsAtMostOneLonger) {
  for (const char* input : {"а", "а,", "а.", "а ", "абв!"}) {
    const std::string raw = cp(input);
    const std::string phrase = normalizePhrase(raw);
    EXPECT_LE(phrase.size(), raw.size() + 1) << input;
    EXPECT_TRUE(phrase.ends_with('.') || phrase.ends_with('!') || phrase.ends_with('?')) << input;
  }
}

// Unlike «  », which gets a full stop after its spaces, an empty input gets no full stop.
TEST(NormalizeTest, EmptyInputGivesEmptyPhrase) {
  EXPECT_EQ(normalizePhrase(""), "");
}

}  // namespace
}  // namespace sobesednik
