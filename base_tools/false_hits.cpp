#include "false_hits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <tuple>

#include "cp1251.h"
#include "keyword_scan.h"
#include "upper_fold.h"

namespace sobesednik::base_tools {
namespace {

// The automaton reads folded forms, whose characters are the 33 capital
// letters, the hyphen and, rarely, anything else: one column each.
constexpr int kColumns = 35;

int column(unsigned char c) {
  if (c >= 0xC0 && c <= 0xDF) return c - 0xC0;  // А to Я
  if (c == 0xA8) return 32;                     // Ё
  if (c == '-') return 33;
  return 34;
}

bool onlyLetters(std::string_view word) {
  for (char c : word)
    if (!isWordLetter(c)) return false;
  return !word.empty();
}

class Automaton {
 public:
  // Adds `word` (folded capitals) and returns its number.
  std::size_t add(std::string_view word) {
    std::int32_t state = 0;
    for (char c : word) {
      const auto col = static_cast<std::size_t>(column(static_cast<unsigned char>(c)));
      std::int32_t next = states_[static_cast<std::size_t>(state)].next[col];
      if (next == 0) {
        next = static_cast<std::int32_t>(states_.size());
        states_[static_cast<std::size_t>(state)].next[col] = next;
        states_.emplace_back();  // moves the states: no reference into them is kept
      }
      state = next;
    }
    State& end = states_[static_cast<std::size_t>(state)];
    if (!end.word) {
      end.word = words_++;
      end.length = word.size();
    }
    return *end.word;
  }

  // Turns the trie into the automaton: failure links folded into the moves,
  // and each state's link to the nearest state on its failure chain that
  // ends a word.
  void finish() {
    std::deque<std::int32_t> queue;
    for (std::int32_t& next : states_[0].next)
      if (next != 0) queue.push_back(next);
    while (!queue.empty()) {
      const std::int32_t s = queue.front();
      queue.pop_front();
      for (int c = 0; c < kColumns; ++c) {
        std::int32_t& next = states_[static_cast<std::size_t>(s)].next[static_cast<std::size_t>(c)];
        const std::int32_t viaFail =
            states_[static_cast<std::size_t>(states_[static_cast<std::size_t>(s)].fail)]
                .next[static_cast<std::size_t>(c)];
        if (next == 0) {
          next = viaFail;
          continue;
        }
        State& child = states_[static_cast<std::size_t>(next)];
        child.fail = viaFail;
        const State& failed = states_[static_cast<std::size_t>(viaFail)];
        child.output = failed.word ? viaFail : failed.output;
        queue.push_back(next);
      }
    }
  }

  // Calls visit(word, end) for every word that ends at each place of `text`.
  template <typename Visit>
  void scan(std::string_view text, Visit&& visit) const {
    std::int32_t state = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      state = states_[static_cast<std::size_t>(state)]
                  .next[static_cast<std::size_t>(column(static_cast<unsigned char>(text[i])))];
      for (std::int32_t s = state; s > 0;) {
        const State& at = states_[static_cast<std::size_t>(s)];
        if (at.word) visit(*at.word, at.length, i + 1);
        s = at.output;
      }
    }
  }

 private:
  struct State {
    std::array<std::int32_t, kColumns> next{};
    std::int32_t fail = 0;
    std::int32_t output = 0;  // the nearest state down the failure chain that ends a word
    std::optional<std::size_t> word;
    std::size_t length = 0;
  };
  std::vector<State> states_{1};
  std::size_t words_ = 0;
};

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") + 1 - first));
}

}  // namespace

std::set<std::pair<std::string, std::string>> readAllowedHits(std::istream& in,
                                                              std::vector<std::string>& problems) {
  std::set<std::pair<std::string, std::string>> allowed;
  std::string line;
  for (std::size_t n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    const std::size_t caret = line.find('^', 1);
    const std::optional<std::string> key =
        caret == std::string::npos ? std::nullopt : utf8ToCp1251(line.substr(0, caret));
    const std::optional<std::string> lemma =
        caret == std::string::npos ? std::nullopt : utf8ToCp1251(trimmed(line.substr(caret + 1)));
    if (!key || !lemma || lemma->empty()) {
      problems.push_back("allowed hits, line " + std::to_string(n) +
                         ": not «KEY^lemma» in Windows-1251 letters");
      continue;
    }
    allowed.emplace(upperFold(*key), upperFold(*lemma));
  }
  return allowed;
}

std::vector<FalseHit> falseHits(const std::vector<std::string_view>& keys, std::istream& forms,
                                const std::set<std::pair<std::string, std::string>>& allowed,
                                std::size_t* formsRead) {
  Automaton automaton;
  std::vector<std::vector<std::size_t>> keysOfWord;
  std::vector<KeyPattern> patterns(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    patterns[k] = keyPattern(keys[k]);
    if (!onlyLetters(patterns[k].word)) continue;
    const std::size_t word = automaton.add(patterns[k].word);
    if (word == keysOfWord.size()) keysOfWord.emplace_back();
    keysOfWord[word].push_back(k);
  }
  automaton.finish();

  // A hit at the start of a longer word is judged once every form is read:
  // it is false only when the key's word is itself a word of the dictionary
  // (a form of some lemma) and the hit form's lemma is none of those. A key's
  // word that is no form («КОШК», «САМОУБИЙ») is a stem meant to begin words.
  struct Pending {
    std::size_t met;  // how many forms were read before it: the hits' order
    std::size_t key;
    std::size_t word;
    std::string lemmaCp;
    std::string form;
    std::string lemma;
  };
  std::vector<Pending> pending;
  std::vector<std::set<std::string>> lemmasOfWord(keysOfWord.size());
  std::vector<std::pair<std::size_t, FalseHit>> found;  // each with the form's place
  std::set<std::pair<std::size_t, std::string>> told;   // key, lemma
  std::size_t read = 0;
  std::string line;
  while (std::getline(forms, line)) {
    std::optional<std::string> lemmaCp;
    std::size_t at = 0;
    std::string lemmaUtf8;
    while (at < line.size()) {
      std::size_t end = line.find_first_of(" \t\r", at);
      if (end == std::string::npos) end = line.size();
      if (end == at) {
        ++at;
        continue;
      }
      const std::string_view formUtf8 = std::string_view(line).substr(at, end - at);
      at = end;
      std::optional<std::string> form = utf8ToCp1251(formUtf8);
      if (!form) continue;
      upperFoldInPlace(*form);
      ++read;
      if (!lemmaCp) {
        lemmaCp = *form;
        lemmaUtf8 = std::string(formUtf8);
      }
      const std::string& text = *form;
      automaton.scan(text, [&](std::size_t word, std::size_t length, std::size_t stop) {
        const std::size_t start = stop - length;
        if (start == 0 && stop == text.size()) lemmasOfWord[word].insert(*lemmaCp);
        const bool afterLetter = start > 0 && isWordLetter(text[start - 1]);
        const bool beforeLetter = stop < text.size() && isWordLetter(text[stop]);
        for (std::size_t k : keysOfWord[word]) {
          const KeyPattern& p = patterns[k];
          if ((p.wordStart && afterLetter) || (p.wordEnd && beforeLetter)) continue;
          if (!p.wholeWord() && !wordKeyFound(keys[k], text)) continue;  // the scan's quirk
          if (!afterLetter && !beforeLetter) continue;
          if (!afterLetter) {
            const std::string& lemma = *lemmaCp;
            if (lemma.starts_with(p.word) && lemma.size() <= length + kEnding) continue;
          }
          if (allowed.count({std::string(keys[k]), *lemmaCp}) != 0) continue;
          if (!afterLetter) {
            pending.push_back({read, k, word, *lemmaCp, std::string(formUtf8), lemmaUtf8});
            continue;
          }
          if (!told.emplace(k, *lemmaCp).second) continue;
          found.push_back({read, {k, std::string(formUtf8), lemmaUtf8}});
        }
      });
    }
  }
  for (Pending& hit : pending) {
    const std::set<std::string>& own = lemmasOfWord[hit.word];
    if (own.empty() || own.count(hit.lemmaCp) != 0) continue;
    // A reflexive verb is its verb's word too: «ПОДВЕРНУЛ» in «подвернулись».
    const bool reflexive = std::any_of(own.begin(), own.end(), [&](const std::string& lemma) {
      return hit.lemmaCp == lemma + "\xD1\xDF" || hit.lemmaCp == lemma + "\xD1\xDC";  // СЯ, СЬ
    });
    if (reflexive || !told.emplace(hit.key, hit.lemmaCp).second) continue;
    found.push_back({hit.met, {hit.key, std::move(hit.form), std::move(hit.lemma)}});
  }
  if (formsRead != nullptr) *formsRead = read;
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second.key, a.first) < std::tie(b.second.key, b.first);
  });
  std::vector<FalseHit> hits;
  hits.reserve(found.size());
  for (auto& [met, hit] : found) hits.push_back(std::move(hit));
  return hits;
}

}  // namespace sobesednik::base_tools
