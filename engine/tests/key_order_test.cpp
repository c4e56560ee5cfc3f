#include "key_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_scan.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;

TEST(KeyOrderTest, AlwaysFoundWith) {
  const struct {
    const char* earlier;
    const char* later;
    bool hides;
  } cases[] = {
      {" КОТ", " КОТ УМЕР", true},
      {"КОТ ", "КОТОВ", false},
      {" КОТ", "КОТОВ", false},  // «СКОТОВ» has the later, not the earlier
      {" КОТ", " КОТОВ", true},
      {"КОТ ", " КОТ ", true},
      {" КОТ ", "КОТ", false},
      {"КОТ", " КОТ ", true},
      {"КОТ", "КОТ", true},
      {" КОТ ", " КОТ ", true},
      {"ЛЮБЛЮ", "НЕ ЛЮБЛЮ", true},
      {" ЛЮБЛЮ", "НЕ ЛЮБЛЮ", true},
      {" ЛЮБЛЮ ", "НЕ ЛЮБЛЮ", false},  // «НЕ ЛЮБЛЮСЬ»
      {" ЛЮБЛЮ ", "НЕ ЛЮБЛЮ ", true},
      {"НЕ ЛЮБЛЮ", "ЛЮБЛЮ", false},
      {" ДА ", " ДА, КОНЕЧНО ", true},
      {" ДА ", " ДАЧА ", false},
      {"КОШК", " МОЯ КОШКА ", true},
      {"ПОКА", " ПОКАЖИ ", true},
      {" ПОКА ", " ПОКАЖИ ", false},
      // The restart rule of the plain scan: «АБ» is not found in «ААБ».
      {"АБ", "ААБ", false},
      {"АБ", " ААБ", false},
      {"АБ", "ВАБ", true},      // an attempt that covers the В would have to start with it
      {"ВАБ", "ВВАБ", false},   // «ВВВАБ»: the attempts break at В and at А
      {"ВАБ", " ВВАБ", false},  // «ВВАБ» as well
      {"ВАБ", " ХВАБ", true},
      {"АБ", "ААБ АБ", true},  // after the space no attempt can be going on
      {"ББА", " ББА", true},
      {"Б,А", " Б,А", false},  // «Б,Б,А»: the attempt at the first Б breaks at the second
      // Spaces alone are never found: they hide nothing, and never answer.
      {" ", " КОТ", false},
      {" КОТ", "  ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keyAlwaysFoundWith(cp(c.earlier), cp(c.later)), c.hides)
        << "[" << c.earlier << "] before [" << c.later << "]";
}

// Whenever the check says an earlier key hides a later one, no phrase has the
// later key found without the earlier: tried on every pair of keys and every
// phrase over a small alphabet.
TEST(KeyOrderTest, NeverWrongOnSmallTexts) {
  auto all = [](const std::string& alphabet, std::size_t maxLength) {
    std::vector<std::string> texts{""};
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i].size() < maxLength)
        for (char c : alphabet) texts.push_back(texts[i] + c);
    return texts;
  };
  const std::vector<std::string> keys = all("ab ", 4);
  const std::vector<std::string> phrases = all("ab. ", 6);
  std::size_t hidden = 0;
  for (const std::string& later : keys) {
    if (later.empty()) continue;
    std::vector<const std::string*> found;
    for (const std::string& phrase : phrases)
      if (wordKeyFound(later, phrase)) found.push_back(&phrase);
    for (const std::string& earlier : keys) {
      if (earlier.empty() || !keyAlwaysFoundWith(earlier, later)) continue;
      ++hidden;
      for (const std::string* phrase : found)
        ASSERT_TRUE(wordKeyFound(earlier, *phrase))
            << "[" << earlier << "] said to hide [" << later << "], not in [" << *phrase << "]";
    }
  }
  EXPECT_GT(hidden, 500u);
}

TEST(KeyOrderTest, HiddenKeysOfABase) {
  const std::vector<std::string> texts = {
      cp(" КОТ"),  cp("НЕ ЛЮБЛЮ"),      cp("ЛЮБЛЮ"), cp(" КОТ УМЕР"),
      cp("КОТОВ"), cp("НЕ ЛЮБЛЮ ЗИМУ"), cp("  "),    cp(" КОТ"),
  };
  const std::vector<std::string_view> keys(texts.begin(), texts.end());
  const std::vector<HiddenKey> hidden = hiddenKeys(keys);
  ASSERT_EQ(hidden.size(), 4u);
  EXPECT_EQ(hidden[0].key, 3u);  // « КОТ УМЕР» behind « КОТ»
  EXPECT_EQ(hidden[0].by, 0u);
  EXPECT_EQ(hidden[1].key, 5u);  // «НЕ ЛЮБЛЮ ЗИМУ» behind «НЕ ЛЮБЛЮ», the first
  EXPECT_EQ(hidden[1].by, 1u);
  EXPECT_EQ(hidden[2].key, 6u);  // spaces alone: never found
  EXPECT_EQ(hidden[2].by, std::nullopt);
  EXPECT_EQ(hidden[3].key, 7u);  // the same key again
  EXPECT_EQ(hidden[3].by, 0u);
  // The same answers one key at a time (a key never found is hidden by none).
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::vector<std::string_view> earlier(keys.begin(), keys.begin() + k);
    std::optional<std::size_t> listed;
    for (const HiddenKey& h : hidden) {
      if (h.key == k) listed = h.by;
    }
    EXPECT_EQ(keyHiddenBy(earlier, keys[k]), listed) << k;
  }
}

}  // namespace
}  // namespace sobesednik
