#include "key_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "key_line.h"
#include "key_search.h"
#include "keyword_scan.h"
#include "keyword_stage.h"
#include "learning_stage.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;

// All texts over `alphabet` of `maxLength` characters or fewer.
std::vector<std::string> allTexts(const std::string& alphabet, std::size_t maxLength) {
  std::vector<std::string> texts{""};
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].size() < maxLength)
      for (char c : alphabet) texts.push_back(texts[i] + c);
  return texts;
}

// The index probes only substrings of the input: it relies on every key that
// the scan finds being one.
TEST(KeyIndexTest, TheScanFindsOnlySubstrings) {
  const std::vector<std::string> keys = allTexts("ab^", 4);
  const std::vector<std::string> inputs = allTexts("ab^", 7);
  for (const std::string& key : keys) {
    for (const std::string& input : inputs) {
      if (keywordFound(key, input)) {
        ASSERT_NE(input.find(key), std::string::npos) << "key " << key << " in " << input;
      }
    }
  }
}

struct SearchCase {
  const char* name;
  std::vector<std::string> words;  // Words.Dat, header line first
  const char* phraseKey;
  std::optional<std::size_t> keywordLine;
};

TEST(KeyIndexTest, KeywordLine) {
  const SearchCase cases[] = {
      {"empty list", {}, "ПРИВЕТ", std::nullopt},
      {"header only", {"ПРИВЕТ^Да.;"}, "ПРИВЕТ", std::nullopt},
      {"one hit", {"H", "ПОКА^Б.;", "ПРИВЕТ^А.;"}, "ПРИВЕТ ВСЕМ", 2},
      {"nearest the top, not the longest", {"H", "ВСЕМ^Б.;", "ПРИВЕТ ВСЕМ^А.;"}, "ПРИВЕТ ВСЕМ", 1},
      {"nearest the top, not the first in the input",
       {"H", "ВСЕМ^Б.;", "ПРИВЕТ^А.;"},
       "ПРИВЕТ ВСЕМ",
       1},
      {"substring the scan does not find", {"H", "АБ^Нет.;", "Б^Да.;"}, "ААБ", 2},
      {"found at a later occurrence", {"H", "АБ^Да.;"}, "ААБ АБ", 1},
      {"АБАВ not found in АБАБАВ", {"H", "АБАВ^Нет.;", "В^Да.;"}, "АБАБАВ", 2},
      {"line without replies passed over", {"H", "ПРИВЕТ^", "ПРИВЕТ^Да.;"}, "ПРИВЕТ", 2},
      {"repeated key: the first with replies", {"H", "ДА^А;", "ДА^Б;"}, "ДА", 1},
      {"line without caret has no key", {"H", "ПРИВЕТ", "ПРИВЕТ^Да.;"}, "ПРИВЕТ", 2},
      {"empty line has no key", {"H", "", "ДА^Да.;"}, "ДА", 2},
      {"caret first belongs to the key", {"H", "^А^Б;"}, "^А", 1},
      {"caret first: no key without it", {"H", "^А^Б;"}, "А", std::nullopt},
      {"; in the key", {"H", "А;Б^В;"}, "Х А;Б", 1},
      {"key longer than the input", {"H", "ПРИВЕТ ВСЕМ^А;"}, "ПРИВЕТ", std::nullopt},
      {"empty input", {"H", "А^Б;"}, "", std::nullopt},
      {"word at the start", {"H", " КОТ^А;"}, "КОТ УМЕР", 1},
      {"word at the end", {"H", "КОТ ^А;"}, "МОЙ КОТ", 1},
      {"word inside another: not at its start", {"H", " КОТ^А;", "О^Б;"}, "СКОТ", 2},
      {"word inside another: not at its end", {"H", "КОТ ^А;", "О^Б;"}, "КОТОРЫЙ", 2},
      {"boundary at the start only", {"H", " КОТ^А;"}, "КОТОРЫЙ", 1},
      {"punctuation is a boundary", {"H", " КОТ ^А;"}, "ЭТО,КОТ!", 1},
      {"digit is a boundary", {"H", " КОТ ^А;"}, "2КОТ3", 1},
      {"Latin letter is no boundary", {"H", " КОТ ^А;"}, "xКОТ", std::nullopt},
      {"Ё is no boundary", {"H", " КОТ ^А;"}, "КОТЁ", std::nullopt},
      {"later occurrence at a boundary", {"H", " КОТ ^А;"}, "СКОТ КОТ", 1},
      {"without the quirk of the scan", {"H", " АБ^А;"}, "ААБ АБ", 1},
      {"the two kinds in one chain", {"H", " КОТ^А;", "КОТ^Б;"}, "СКОТ", 2},
      {"two-word key", {"H", " КОТ УМЕР^А;"}, "КОТ УМЕР.", 1},
      {"inner space is literal", {"H", " КОТ УМЕР^А;"}, "КОТ,УМЕР", std::nullopt},
      {"key of spaces alone never matches", {"H", " ^А;", "  ^Б;", "Я^В;"}, "Я  Я", 3},
      {"long input, searched line by line",
       {"H", "Б^Нет;", "А^Да;"},
       "ВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВВ А",
       2},
  };
  for (const SearchCase& c : cases) {
    LineList lines(cpLines(c.words));
    KeyIndex index(lines);
    const std::string phraseKey = cp(c.phraseKey);
    EXPECT_EQ(index.keywordLine(phraseKey), c.keywordLine) << c.name;
    EXPECT_EQ(firstKeywordLine(lines, phraseKey), c.keywordLine) << c.name;
  }
}

TEST(KeyIndexTest, KeyLine) {
  const SearchCase cases[] = {
      {"empty list", {}, "ДА", std::nullopt},
      {"header never matches", {"ДА^", "ДА^Ага;"}, "ДА", 1},
      {"without replies counts", {"H", "ДА^", "ДА^Ага;"}, "ДА", 1},
      {"whole key only", {"H", "ПРИВЕТ^А;"}, "ПРИВЕТ!", std::nullopt},
      {"no prefix of the key", {"H", "ПРИВЕТ^А;"}, "ПРИВ", std::nullopt},
      {"no caret: no key", {"H", "ДА", "ДА^"}, "ДА", 2},
      {"caret first", {"H", "^ДА^"}, "^ДА", 1},
      {"a key read back short", {"H", "А^Б^"}, "А^Б", std::nullopt},
      {"empty key", {"H", "^", "А^"}, "", std::nullopt},
      {"whole-word key is the key as written", {"H", "КОТ^", " КОТ^"}, " КОТ", 2},
      {"word of a whole-word key is another key", {"H", " КОТ ^"}, "КОТ", std::nullopt},
      {"key of spaces alone", {"H", "А^", "  ^"}, "  ", 2},
  };
  for (const SearchCase& c : cases) {
    LineList lines(cpLines(c.words));
    KeyIndex index(lines);
    const std::string key = cp(c.phraseKey);
    EXPECT_EQ(index.keyLine(key), c.keywordLine) << c.name;
    EXPECT_EQ(firstKeyLine(lines, key), c.keywordLine) << c.name;
  }
}

// Random bases and inputs over a few letters, so that keys overlap, contain
// each other and occur in the inputs often. Seeded: every run is the same.
class RandomWords {
 public:
  explicit RandomWords(std::uint32_t seed) : random_(seed) {}

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  // A new shape of base: its letters and the lengths of its keys.
  void reshape() {
    static const std::string kLetters = cp("АБВГД");
    letters_ = kLetters.substr(0, 2 + below(3));
    maxKey_ = 2 + below(5);
  }

  // A character of a key or an input: mostly letters, now and then "^", ";",
  // a space or another character that is no letter.
  char character() {
    const std::size_t roll = below(40);
    if (roll == 0) return '^';
    if (roll == 1) return ';';
    if (roll == 2 || roll == 3) return ' ';
    if (roll == 4) return '!';
    return letters_[below(letters_.size())];
  }
  std::string text(std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += character();
    return s;
  }
  // A key as the learning stage writes one: no "^" after its first character;
  // often a whole-word key, with a space at an end, now and then only spaces.
  std::string key() {
    if (!keys_.empty() && chance(25)) return keys_[below(keys_.size())];
    std::string k = text(1 + below(maxKey_));
    for (std::size_t i = 1; i < k.size(); ++i)
      if (k[i] == '^') k[i] = letters_[0];
    if (chance(2)) k = std::string(1 + below(2), ' ');
    if (chance(20)) k.insert(0, " ");
    if (chance(20)) k += ' ';
    keys_.push_back(k);
    return k;
  }
  std::string replies() {
    std::string r;
    for (std::size_t n = 1 + below(3); n > 0; --n) r += text(1 + below(4)) + ";";
    return r;
  }
  // A line of Words.Dat: mostly key lines with and without replies, some
  // that break the grammar.
  std::string line() {
    const std::size_t roll = below(100);
    if (roll < 60) return key() + "^" + replies();
    if (roll < 80) return key() + "^";
    if (roll < 85) return key() + "^" + text(1 + below(3));  // last reply without ";"
    if (roll < 90) return key();                             // no key delimiter
    if (roll < 93) return "";
    return text(1 + below(6));  // anything, "^" anywhere
  }
  std::vector<std::string> base(std::size_t count) {
    keys_.clear();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back(line());
    return lines;
  }
  // An input: random text, or keys of the base run together with text.
  std::string input(std::size_t maxLength) {
    if (keys_.empty() || chance(50)) return text(below(maxLength + 1));
    std::string s;
    while (s.size() < maxLength) s += chance(50) ? keys_[below(keys_.size())] : text(1 + below(2));
    return s.substr(0, maxLength - below(3));
  }

 private:
  std::mt19937 random_;
  std::string letters_ = "ab";
  std::size_t maxKey_ = 4;
  std::vector<std::string> keys_;
};

// How often the random inputs tell a correct keyword search from three wrong
// ones: one that takes a key found whenever it is a substring of the input
// (no restart rule), one that takes the last line found, not the first, and
// one that reads a space at an end of a key as a space only (no word
// boundaries).
struct Telling {
  std::size_t restartRule = 0;
  std::size_t firstLine = 0;
  std::size_t wordBoundary = 0;

  void count(const LineList& words, std::string_view phraseKey, std::optional<std::size_t> line) {
    std::optional<std::size_t> substring;
    std::optional<std::size_t> last;
    std::optional<std::size_t> literal;
    for (std::size_t i = 1; i < words.count(); ++i) {
      const std::string_view text = words.line(i);
      if (!hasReplies(text)) continue;
      const std::string_view key = text.substr(0, findKeyDelimiter(text));
      if (!substring && phraseKey.find(key) != std::string_view::npos) substring = i;
      if (!literal && keywordFound(key, phraseKey)) literal = i;
      if (wordKeyFound(key, phraseKey)) last = i;
    }
    restartRule += substring != line;
    firstLine += last != line;
    wordBoundary += literal != line;
  }
};

// Asks the index and the line-by-line searches the same questions; returns
// how many differ, printing the first few.
int differences(KeyIndex& index, RandomWords& random, std::size_t inputs, const char* where,
                Telling* telling = nullptr) {
  int differ = 0;
  for (std::size_t k = 0; k < inputs; ++k) {
    // Now and then an input long enough that the index searches line by line.
    const std::string phraseKey = random.input(k % 8 == 7 ? 700 : k % 8 == 3 ? 90 : 14);
    const std::optional<std::size_t> expected = firstKeywordLine(index.lines(), phraseKey);
    if (telling != nullptr) telling->count(index.lines(), phraseKey, expected);
    const std::optional<std::size_t> got = index.keywordLine(phraseKey);
    if (got != expected && ++differ <= 3)
      ADD_FAILURE() << where << ": keyword line for \"" << phraseKey
                    << "\": " << (got ? std::to_string(*got) : "none") << ", line by line "
                    << (expected ? std::to_string(*expected) : "none");
    const std::string key = k % 2 == 0 ? random.key() : random.input(6);
    const std::optional<std::size_t> expectedKey = firstKeyLine(index.lines(), key);
    const std::optional<std::size_t> gotKey = index.keyLine(key);
    if (gotKey != expectedKey && ++differ <= 3)
      ADD_FAILURE() << where << ": key line for \"" << key
                    << "\": " << (gotKey ? std::to_string(*gotKey) : "none") << ", line by line "
                    << (expectedKey ? std::to_string(*expectedKey) : "none");
  }
  return differ;
}

TEST(KeyIndexDifferentialTest, RandomBasesAndInputs) {
  RandomWords random(20240610);
  std::size_t asked = 0;
  std::size_t scanned = 0;
  Telling telling;
  for (int round = 0; round < 300; ++round) {
    random.reshape();
    const std::size_t count = round % 3 == 0 ? random.below(30) : 100 + random.below(400);
    LineList lines(random.base(count));
    KeyIndex index(lines);
    ASSERT_EQ(differences(index, random, 60, "base", &telling), 0) << "round " << round;
    asked += 60;
    scanned += index.scans();
  }
  // Both ways of answering were taken, often, and the inputs tell the restart
  // rule and the order of the lines apart.
  EXPECT_GT(scanned, asked / 10);
  EXPECT_LT(scanned, asked / 2);
  EXPECT_GT(telling.restartRule, asked / 50);
  EXPECT_GT(telling.firstLine, asked / 2);
  EXPECT_GT(telling.wordBoundary, asked / 20);
}

// The learning stage's changes and the phrase-base window's, made through
// the index, and changes that it must notice by the list's version: the same
// answers after every one.
TEST(KeyIndexDifferentialTest, AcrossChanges) {
  RandomWords random(77);
  for (int round = 0; round < 40; ++round) {
    random.reshape();
    LineList lines(random.base(random.below(200)));
    KeyIndex index(lines);
    for (int step = 0; step < 150; ++step) {
      const std::size_t roll = random.below(100);
      if (roll < 55) {
        // The learning stage: a new key, and a reply attached to another.
        const std::string phraseKey = random.key();
        if (index.keyLine(phraseKey)) continue;
        index.add(phraseKey + "^");
        const std::optional<std::size_t> found = index.keyLine(random.key());
        if (!found) continue;
        std::string extended = lines.line(*found);
        index.remove(*found);
        index.add(extended + random.text(1 + random.below(3)) + ";");
      } else if (roll < 65) {
        // Another program's change: the list loaded anew, one line different.
        std::vector<std::string> changed = lines.lines();
        if (!changed.empty()) changed[random.below(changed.size())] = random.line();
        lines.assign(changed, std::nullopt);
      } else if (roll < 70) {
        // Another file in the same buffer, then Words.Dat again.
        const std::vector<std::string> words = lines.lines();
        lines.assign({random.text(5)}, std::nullopt);
        index.keywordLine(random.input(10));
        lines.assign(words, std::nullopt);
      } else if (roll < 75) {
        lines.add(random.line());  // past the index
      } else if (roll < 78) {
        index.remove(random.below(3));  // line 0 too: line 1 becomes the header
      } else if (roll < 88) {
        index.remove(random.below(lines.count() + 1));  // any line, or none
      } else if (roll < 96) {
        // A line put in place of any line (the header line too, or none):
        // a new one, or a copy of another, whose key then stands twice.
        const std::size_t at = random.below(lines.count() + 1);
        const bool copy = lines.count() > 0 && random.below(2) == 0;
        index.replace(at, copy ? lines.line(random.below(lines.count())) : random.line());
      } else {
        index.add(random.line());
      }
      ASSERT_EQ(differences(index, random, 6, "change"), 0)
          << "round " << round << " step " << step;
    }
  }
}

// Shapes of change, and whether the index must be built again afterwards.
TEST(KeyIndexTest, FollowsItsOwnChangesAndRebuildsForOthers) {
  struct Case {
    const char* name;
    void (*change)(KeyIndex& index, LineList& lines);
    bool rebuilds;
  } cases[] = {
      {"a new key line", [](KeyIndex& index, LineList&) { index.add(cp("НОВЫЙ^")); }, false},
      {"a line moved to the end with a reply",
       [](KeyIndex& index, LineList& lines) {
         std::string extended = lines.line(1);
         index.remove(1);
         index.add(extended + cp("Да.;"));
       },
       false},
      {"a line added past the index", [](KeyIndex&, LineList& lines) { lines.add(cp("ДА^Б;")); },
       true},
      {"loaded anew", [](KeyIndex&, LineList& lines) { lines.assign(lines.lines(), std::nullopt); },
       true},
      {"a key changed in place", [](KeyIndex& index, LineList&) { index.replace(1, cp("ДА^В.;")); },
       false},
      {"replies taken from a key", [](KeyIndex& index, LineList&) { index.replace(3, cp("ДА^")); },
       false},
      {"replies given to a key",
       [](KeyIndex& index, LineList&) { index.replace(2, cp("ПОКА^Г.;")); }, false},
      {"a key line made a plain line",
       [](KeyIndex& index, LineList&) { index.replace(1, cp("ПРИВЕТ")); }, false},
      {"the header line replaced",
       [](KeyIndex& index, LineList&) { index.replace(0, cp("ПОКА^Д.;")); }, false},
      {"nothing replaced past the end",
       [](KeyIndex& index, LineList&) { index.replace(99, cp("ПОКА^Д.;")); }, false},
      {"a line replaced past the index",
       [](KeyIndex&, LineList& lines) { lines.replace(1, cp("ДА^В.;")); }, true},
      {"the header line removed", [](KeyIndex& index, LineList&) { index.remove(0); }, true},
      {"nothing removed past the end", [](KeyIndex& index, LineList&) { index.remove(99); }, false},
  };
  for (const Case& c : cases) {
    LineList lines(cpLines({"H", "ПРИВЕТ^А.;", "ПОКА^", "ДА^Б.;"}));
    KeyIndex index(lines);
    index.keywordLine(cp("ДА"));
    ASSERT_EQ(index.builds(), 1u) << c.name;
    c.change(index, lines);
    EXPECT_EQ(index.keywordLine(cp("ПРИВЕТ, ДА")), firstKeywordLine(lines, cp("ПРИВЕТ, ДА")))
        << c.name;
    EXPECT_EQ(index.keyLine(cp("ПОКА")), firstKeyLine(lines, cp("ПОКА"))) << c.name;
    EXPECT_EQ(index.builds(), c.rebuilds ? 2u : 1u) << c.name;
  }
}

// Through the Base folder: a load of the file that the list still holds,
// unchanged, leaves the lines as they are and needs no new index; a load
// that replaces them, whatever file it reads, does.
class KeyIndexLoadTest : public testing::BaseFolderTest {
 protected:
  LineList buffer;
  KeyIndex index{buffer};
};

TEST_F(KeyIndexLoadTest, BuildsAgainWhenALoadReplacesTheLines) {
  writeBase("Words.Dat", {"H", "ПРИВЕТ^А.;"});
  writeBase("Pause.Dat", {"Скучно."});
  folder().load("Base\\Words.Dat", buffer);
  EXPECT_EQ(index.keywordLine(cp("ПРИВЕТ")), 1u);

  folder().load("Base\\Words.Dat", buffer);
  EXPECT_EQ(index.keywordLine(cp("ПРИВЕТ")), 1u);
  EXPECT_EQ(index.builds(), 1u) << "the file that the list holds";

  folder().load("Base\\Pause.Dat", buffer);
  folder().load("Base\\Words.Dat", buffer);
  EXPECT_EQ(index.keywordLine(cp("ПРИВЕТ")), 1u);
  EXPECT_EQ(index.builds(), 2u) << "the same file after another one";

  writeBase("Words.Dat", {"H", "ПОКА^Б.;", "ПРИВЕТ^А.;"});
  folder().load("Base\\Words.Dat", buffer);
  EXPECT_EQ(index.keywordLine(cp("ПРИВЕТ")), 2u);
  EXPECT_EQ(index.builds(), 3u) << "changed by another program";
}

// The keyword and learning stages with an index that follows their changes
// and with one built afresh for every command, on two Base folders, over one
// random conversation: the same replies, the same files.
TEST(KeyIndexDifferentialTest, StagesWithAndWithoutIndex) {
  struct Side {
    testing::TestBase base;
    std::optional<BaseLists> lists{std::in_place};
    ConversationState state;
    testing::FixedDraw random;
    SayResult result;
  };
  RandomWords random(4242);
  for (int round = 0; round < 20; ++round) {
    random.reshape();
    const std::vector<std::string> words = random.base(random.below(300));
    Side indexed;
    Side plain;
    for (Side* side : {&indexed, &plain}) side->base.writePlain("Words.Dat", words);
    std::vector<std::string> said;
    for (int step = 0; step < 60; ++step) {
      SayValues values;
      values.PhraseKey = random.input(12);
      if (values.PhraseKey.empty()) values.PhraseKey = "^";
      values.Phrase = values.PhraseKey + ".";
      const std::string prevReplyKey =
          said.empty() || random.chance(20) ? "" : said[random.below(said.size())];
      said.push_back(values.PhraseKey);
      const std::size_t draw = random.below(4);
      StageOutcome outcomes[2];
      for (Side* side : {&indexed, &plain}) {
        side->state.PrevReplyKey = prevReplyKey;
        side->random.set(draw);
        if (side == &plain) side->lists.emplace();
        StageContext context{values,       side->state,  side->base.folder(),
                             *side->lists, side->random, side->result};
        StageOutcome& outcome = outcomes[side == &indexed ? 0 : 1];
        outcome = keywordStage(context);
        if (outcome == StageOutcome::kPassesOn) learningStage(context);
      }
      ASSERT_EQ(outcomes[0], outcomes[1]) << "round " << round << " step " << step;
      ASSERT_EQ(indexed.state.LastReply, plain.state.LastReply)
          << "round " << round << " step " << step;
      ASSERT_EQ(indexed.base.lines("Words.Dat"), plain.base.lines("Words.Dat"))
          << "round " << round << " step " << step;
    }
  }
}

}  // namespace
}  // namespace sobesednik
