#include "keyword_scan.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::cp;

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
  for (const Case& c : cases) EXPECT_EQ(keywordFound(cp(c.key), cp(c.input)), c.found) << c.name;
}

TEST(KeywordScanTest, FoundAfterTheFold) {
  EXPECT_TRUE(keywordFound(cp("ДУРА"), upperFold(cp("дура"))));
}

// The scan agrees with a character-by-character transcription of its rule on
// every key and input over a two-letter alphabet up to length 6.
TEST(KeywordScanTest, AgreesWithTheRuleOnAllSmallTexts) {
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
    if (key.empty()) continue;
    for (const std::string& input : inputs)
      ASSERT_EQ(keywordFound(key, input), byRule(key, input)) << "key " << key << " in " << input;
  }
}

}  // namespace
}  // namespace sobesednik
