// The phrase-base window's model on a base of a million keys: opening it over
// the lists as the engine holds them once loaded (a copy of every line and
// its fold), and searches, rare and common, each checked against its count of
// lines found. Run with --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base_browser.h"
#include "base_lists.h"
#include "russian_text.h"

namespace sobesednik::bench {
namespace {

constexpr std::size_t kKeys = 1'000'000;
constexpr std::size_t kMemoryLines = 100'000;

const BaseLists& scaleLists() {
  static const BaseLists* lists = [] {
    auto* made = new BaseLists;
    made->words = LineList(makeWordsLines(kKeys));
    made->w1 = LineList(makePhraseLines(kMemoryLines, 2));
    made->w2 = LineList(makePhraseLines(kMemoryLines, 3));
    made->povtor = LineList(makePhraseLines(20, 6));
    made->x = LineList(makePhraseLines(20, 7));
    made->pause = LineList(makePhraseLines(20, 8));
    return made;
  }();
  return *lists;
}

void BM_OpenBrowser(benchmark::State& state) {
  const BaseLists& lists = scaleLists();
  for (auto _ : state) {
    BaseBrowser browser;
    browser.reset(lists);
    if (browser.lineCount() != kKeys + 2 * kMemoryLines + 60)
      state.SkipWithError("not every line is listed");
    benchmark::DoNotOptimize(browser.rowCount());
  }
}
BENCHMARK(BM_OpenBrowser)->Unit(benchmark::kMillisecond);

// The queries: a whole key of the middle of the base (rare), a piece of a
// word, a common short word, a single letter (nearly every line), and a text
// that stands nowhere.
std::string middleKey() {
  const std::string& line = scaleLists().words.line(kKeys / 2);
  return line.substr(0, line.find('^', 1));
}

void BM_Search(benchmark::State& state, std::string query, bool rare) {
  static BaseBrowser browser;
  static bool opened = false;
  if (!opened) {
    browser.reset(scaleLists());
    opened = true;
  }
  std::size_t found = 0;
  for (auto _ : state) {
    browser.search(query);
    found = browser.lineCount();
    benchmark::DoNotOptimize(found);
  }
  if (rare && found > 1000) state.SkipWithError("a rare query found many lines");
  state.counters["lines found"] = static_cast<double>(found);
}

void registerSearches() {
  const struct {
    const char* name;
    std::string query;
    bool rare;
  } queries[] = {
      {"rare: a whole key", middleKey(), true},
      {"nowhere", "\xDA\xDA\xDA", true},                         // ЪЪЪ
      {"a piece of a word", "\xEF\xF0\xE8\xE2\xE5\xF2", false},  // привет
      {"a short word", " \xEA\xE0\xEA ", false},                 // « как »
      {"one letter", "\xE0", false},                             // а
  };
  for (const auto& q : queries)
    benchmark::RegisterBenchmark((std::string("BM_Search/") + q.name).c_str(), BM_Search, q.query,
                                 q.rare)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace sobesednik::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sobesednik::bench::registerSearches();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
