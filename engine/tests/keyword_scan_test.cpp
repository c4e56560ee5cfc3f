/*
 * Tests two matchers. The plain keyword scan keeps one count of matched key characters and drops
 * it to zero on any mismatch, without trying the breaking character again. The whole-word matcher
 * turns spaces at the ends of a key into a rule that a non-letter or an end of the input must
 * stand on that side. Fixed case tables pin the edge behaviour. Exhaustive runs over small
 * alphabets compare each matcher with a short transcription of its rule.
 */
#include "keyword_scan.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::cp;

// Worked example of the restart rule for «АБ» in «ААБ»: the first А makes the count 1. The second
// А fails against Б, so the count goes to 0 and that А is not tried as a new start. Then Б fails
// against А, so nothing is found. In «ВАБАВ» the attempt at В fails at once, so «АБАВ» is found
// from offset 1.
TEST(KeywordScanTest, Cases) {
  struct Case {
    const char* name;
    const char* key;
    const char* input;
    bool found;
  } cases[] = {
      {"one character, present", "Б", "АББА", true},
      {"one character, absent", "Г", "АББА", false},
      {"key longer than input", "АБВГ", "АБВ", false},
      {"key equals input", "АБВ", "АБВ", true},
      {"key at the very end", "АБ", "ВАБ", true},
      {"restart skips the breaking character", "АБ", "ААБ", false},
      {"second occurrence after a failed one", "АБ", "ААБ АБ", true},
      {"ААБ in АААБ", "ААБ", "АААБ", false},
      {"АБАВ in АБАБАВ", "АБАВ", "АБАБАВ", false},
      {"АБАВ in ВАБАВ", "АБАВ", "ВАБАВ", true},
      {"АБА in АБАБА", "АБА", "АБАБА", true},
      {"partial match cut by the end", "АБВ", "ХАБ", false},
      {"case exact", "ДУРА", "дура", false},
      {"trailing space counts", "ХЕР ", "ИДИ НА ХЕР", false},
      {"trailing space present", "ХЕР ", "ХЕР ТАМ", true},
      {"empty input", "А", "", false},
      {"empty key", "", "АБВ", false},
  };
  // The scan is case-exact, so each key is upper case and the table's lower-case input is left
  // unfolded to show a miss.
  for (const Case& c : cases) EXPECT_EQ(keywordFound(cp(c.key), cp(c.input)), c.found) << c.name;
}

TEST(KeywordScanTest, FoundAfterTheFold) {
  // Folding the input first is what lets an upper-case key match typed lower-case text.
  EXPECT_TRUE(keywordFound(cp("ДУРА"), upperFold(cp("дура"))));
}

// The scan agrees with a character-by-character transcription of its rule on
// every key and input over a two-letter alphabet up to length 6.
TEST(KeywordScanTest, AgreesWithTheRuleOnAllSmallTexts) {
  // The count always stays below key.size() when key[count] is read, because the lambda returns as
  // soon as it reaches the size. A mismatch resets the count without comparing c to key[0], which
  // is the quirk the scan must keep.
  auto byRule = [](const std::string& key, const std::string& input) {
    std::size_t count = 0;
    for (char c : input) {
      if (c == key[count]) {
        if (++count == key.size()) return true;
      } else {
        count = 0;
      }
    }
    return false;
  };
  // Breadth-first enumeration: the vector grows while it is walked, so the loop uses an index, not
  // an iterator. Each short enough text spawns one child per letter. The result is every string up
  // to maxLength: 31 keys for length 4 and 127 inputs for length 6.
  auto all = [](std::size_t maxLength) {
    std::vector<std::string> texts{""};
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i].size() < maxLength)
        for (char c : {'a', 'b'}) texts.push_back(texts[i] + c);
    return texts;
  };
  const std::vector<std::string> keys = all(4);
  const std::vector<std::string> inputs = all(6);
  for (const std::string& key : keys) {
    // Empty keys are left to the case table, which expects no match.
    if (key.empty()) continue;
    for (const std::string& input : inputs)
      ASSERT_EQ(keywordFound(key, input), byRule(key, input)) << "key " << key << " in " << input;
  }
}

// at is the byte offset of the word in the input. For « КОТ » in «СКОТ КОТОВ КОТ.», offset 1 has С
// before it and offset 5 has О after it, so only offset 11, between a space and «.», counts.
TEST(WordKeyTest, Cases) {
  struct Case {
    const char* name;
    const char* key;
    const char* input;
    std::size_t at;  // npos: not found
  } cases[] = {
      {"no space: the scan as it is", "КОТ", "СКОТ", 1},
      {"no space: its quirk kept", "АБ", "ААБ", std::string_view::npos},
      {"start: at the start of the input", " КОТ", "КОТ УМЕР", 0},
      {"start: after a space", " КОТ", "МОЙ КОТ", 4},
      {"start: after punctuation", " КОТ", "ЭХ,КОТ", 3},
      {"start: after a digit", " КОТ", "1КОТ", 1},
      {"start: not after a letter", " КОТ", "СКОТ", std::string_view::npos},
      {"start: end free", " КОТ", "КОТОРЫЙ", 0},
      {"end: at the end of the input", "КОТ ", "МОЙ КОТ", 4},
      {"end: before punctuation", "КОТ ", "КОТ!", 0},
      {"end: not before a letter", "КОТ ", "КОТОРЫЙ", std::string_view::npos},
      {"end: start free", "КОТ ", "СКОТ", 1},
      {"both: the whole input", " КОТ ", "КОТ", 0},
      {"both: a later occurrence", " КОТ ", "СКОТ КОТОВ КОТ.", 11},
      {"both: never inside a word", " КОТ ", "СКОТЫ", std::string_view::npos},
      {"Latin letter is a letter", " КОТ", "xКОТ", std::string_view::npos},
      {"Ё is a letter", "КОТ ", "КОТЁ", std::string_view::npos},
      {"ё is a letter", "КОТ ", "КОТё", std::string_view::npos},
      {"Ukrainian і is a letter", "КОТ ", "КОТі", std::string_view::npos},
      {"№ is no letter", "КОТ ", "КОТ№", 0},
      {"without the scan's quirk", " АБ", "ААБ АБ", 4},
      {"inner spaces are literal", " ДОБРЫЙ ДЕНЬ", "ДОБРЫЙ,ДЕНЬ", std::string_view::npos},
      {"inner spaces found", " ДОБРЫЙ ДЕНЬ ", "ДОБРЫЙ ДЕНЬ!", 0},
      {"several spaces are one boundary", "  КОТ  ", "КОТ", 0},
      {"word longer than the input", " КОТИК", "КОТ", std::string_view::npos},
      {"one space never matches", " ", "А Б", std::string_view::npos},
      {"spaces alone never match", "   ", "   ", std::string_view::npos},
      {"empty input", " А", "", std::string_view::npos},
      {"empty key", "", "А", std::string_view::npos},
  };
  // The yes/no form must agree with the offset form on every case.
  for (const Case& c : cases) {
    EXPECT_EQ(wordKeyFoundAt(cp(c.key), cp(c.input)), c.at) << c.name;
    EXPECT_EQ(wordKeyFound(cp(c.key), cp(c.input)), c.at != std::string_view::npos) << c.name;
  }
}

// keyPattern cuts leading and trailing spaces off into flags and keeps inner spaces in the word. A
// key of spaces alone gives an empty word with both flags set, and an empty key gives neither.
TEST(WordKeyTest, Pattern) {
  struct Case {
    const char* key;
    const char* word;
    bool start;
    bool end;
  } cases[] = {
      {"КОТ", "КОТ", false, false},  {" КОТ", "КОТ", true, false}, {"КОТ ", "КОТ", false, true},
      {"  КОТ ", "КОТ", true, true}, {"А Б", "А Б", false, false}, {" ", "", true, true},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    // A temporary from cp would be gone before the checks read pattern.word.
    const std::string key = cp(c.key);  // the pattern's word is a view into it
    const KeyPattern pattern = keyPattern(key);
    EXPECT_EQ(pattern.word, cp(c.word)) << c.key;
    EXPECT_EQ(pattern.wordStart, c.start) << c.key;
    EXPECT_EQ(pattern.wordEnd, c.end) << c.key;
  }
}

// Every byte: letters are a to z, A to Z and the Cyrillic letters of the
// code page.
TEST(WordKeyTest, LettersOfTheCodePage) {
  // These are the bytes below 0xC0 that also count as letters; every byte from 0xC0 up counts as
  // well.
  const std::string cyrillic = cp("ЂЃѓЉЊЌЋЏђљњќћџЎўЈҐЁЄЇІіґёєјЅѕї");
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0 ||
                        cyrillic.find(byte) != std::string::npos;
    EXPECT_EQ(isWordLetter(byte), letter) << "byte " << c;
  }
}

// For every key on an alphabet of two letters, a non-letter and a space, the
// match is "the word stands at some place with a non-letter or an end of the
// input on each side that has a space", and plain keys keep the scan.
TEST(WordKeyTest, AgreesWithTheRuleOnAllSmallTexts) {
  // '.' stands for a non-letter and ' ' lets keys carry boundary spaces. This gives 341 keys up to
  // length 4 and 1365 inputs up to length 5.
  auto all = [](std::size_t maxLength) {
    std::vector<std::string> texts{""};
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i].size() < maxLength)
        for (char c : {'a', 'b', '.', ' '}) texts.push_back(texts[i] + c);
    return texts;
  };
  // Keys with no leading and no trailing space fall back to the plain scan. Keys of spaces alone
  // never match. Otherwise the word is tried at every offset by plain comparison, so there is no
  // restart quirk. For key " ab" and input "aab", the only place for "ab" is offset 1, and the
  // letter 'a' before it rejects it.
  auto byRule = [](const std::string& key, const std::string& input) {
    const std::size_t first = key.find_first_not_of(' ');
    // Keys here are never empty, so key.back() is always valid.
    if (first == 0 && key.back() != ' ') return keywordFound(key, input);
    if (first == std::string::npos) return false;
    // For "  ab ", first is 2 and the last non-space is at 3, so the length is 3 + 1 - 2 = 2 and
    // the word is "ab".
    const std::string word = key.substr(first, key.find_last_not_of(' ') + 1 - first);
    const bool start = first > 0;
    const bool end = key.back() == ' ';
    auto letter = [](char c) { return c == 'a' || c == 'b'; };
    for (std::size_t at = 0; at + word.size() <= input.size(); ++at) {
      if (input.compare(at, word.size(), word) != 0) continue;
      if (start && at > 0 && letter(input[at - 1])) continue;
      if (end && at + word.size() < input.size() && letter(input[at + word.size()])) continue;
      return true;
    }
    return false;
  };
  for (const std::string& key : all(4)) {
    if (key.empty()) continue;
    for (const std::string& input : all(5))
      ASSERT_EQ(wordKeyFound(key, input), byRule(key, input))
          << "key [" << key << "] in [" << input << "]";
  }
}

}  // namespace
}  // namespace sobesednik
