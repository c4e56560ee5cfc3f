#include "false_hits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expect_error.h"

namespace sobesednik::base_tools {
namespace {

using testing::cp;

// A few lemmas with their forms, as aspell expands them.
const char* const kForms =
    "кот котах котами котам котов коты коте котом коту кота\n"
    "который которая которое которые которого\n"
    "котлета котлеты котлетой\n"
    "котик котика котики\n"
    "скот скота скоту\n"
    "пока\n"
    "показать покажи показал\n"
    "кто-нибудь\n"
    "кошка кошки кошкой\n"
    "подвернуть подвернул подвернули\n"
    "подвернуться подвернулся подвернулись\n"
    "самоубийство самоубийства\n";

struct Hit {
  std::string key;  // UTF-8
  std::string form;
  std::string lemma;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << "[" << hit.key << "] " << hit.form << " (" << hit.lemma << ")";
}

std::vector<Hit> hitsOf(const std::vector<std::string>& utf8Keys,
                        const std::string& allowedText = "") {
  std::vector<std::string> keys;
  for (const std::string& key : utf8Keys) keys.push_back(cp(key));
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  std::istringstream allowedIn(allowedText);
  std::vector<std::string> problems;
  const auto allowed = readAllowedHits(allowedIn, problems);
  EXPECT_EQ(problems, std::vector<std::string>());
  std::istringstream forms(kForms);
  std::vector<Hit> hits;
  for (const FalseHit& hit : falseHits(views, forms, allowed))
    hits.push_back({utf8Keys[hit.key], hit.form, hit.lemma});
  return hits;
}

TEST(FalseHitsTest, ByKey) {
  const struct {
    const char* key;
    std::vector<Hit> hits;
  } cases[] = {
      // A stem inside another word, and at the start of a longer lemma.
      {"КОТ",
       {{"КОТ", "который", "который"}, {"КОТ", "котлета", "котлета"}, {"КОТ", "скот", "скот"}}},
      // A word start: no longer «скот»; «котик» is «кот» with a short ending.
      {" КОТ", {{" КОТ", "который", "который"}, {" КОТ", "котлета", "котлета"}}},
      // A whole word: only «кот» itself.
      {" КОТ ", {}},
      // A word end: «кот» and «скот», which is a hit inside a word.
      {"КОТ ", {{"КОТ ", "скот", "скот"}}},
      {"ПОКА", {{"ПОКА", "показать", "показать"}}},
      {" ПОКА ", {}},
      {"КОШК", {}},
      // Another form of the key's own word, or of its «-ся» verb, is the
      // same word; a key's word that is no word at all is a stem.
      {" ПОДВЕРНУЛ", {}},
      {" САМОУБИЙ", {}},
      {" КОТЛ", {}},
      // The hyphen is a word boundary.
      {" КТО ", {}},
      // Two words and punctuation hit no single word form.
      {"НЕ ЛЮБЛЮ", {}},
      {"ПОКА!", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(hitsOf({c.key}), c.hits) << c.key;
}

TEST(FalseHitsTest, AllowedHitsAreLeftOutByKeyAndLemma) {
  EXPECT_EQ(hitsOf({"КОТ", " КОТ"}, "# котлета is fine\n КОТ^котлета\n\nКОТ^скот\n"),
            (std::vector<Hit>{{"КОТ", "который", "который"},
                              {"КОТ", "котлета", "котлета"},
                              {" КОТ", "который", "который"}}));
}

TEST(FalseHitsTest, AllowedLinesThatCannotBeRead) {
  std::istringstream in("КОТ котлета\nКОТ^\nКОТ^😀\n");
  std::vector<std::string> problems;
  EXPECT_TRUE(readAllowedHits(in, problems).empty());
  EXPECT_EQ(problems.size(), 3u);
}

}  // namespace
}  // namespace sobesednik::base_tools
