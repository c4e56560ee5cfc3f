// The say command end to end on generated Base folders, and the keyword scan,
// with the I/O floor of the same command measured in the same run.
//
// The command measured reaches the learning stage by its heaviest road: its
// input is new, so it is filed in W2.Dat, its key is added to Words.Dat, and
// it is attached to the key of the previous reply, which moves that line to
// the end (two saves of Words.Dat). Its floor is reading Words.Dat and W2.Dat
// once, raw, and writing each of them once, raw and flushed to disk as a save
// flushes it. Every iteration of BM_Say times the floor and then the command,
// so both see the same load of a shared machine; the counters give the
// medians and their ratio.
//
// BM_StarterKeywordStage and BM_StarterSay measure the command on the road a
// good starter base makes common, a phrase answered by a key, on the committed
// starter base and on one of several thousand keys, most of them whole-word.
//
// BM_Say/warm runs the commands one after the other on one engine, as a
// conversation does, so a load of a file that the engine itself last saved
// reads nothing again. BM_Say/cold gives every command a new engine, so the
// command parses Words.Dat and W2.Dat from disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "base_folder.h"
#include "base_lists.h"
#include "base_names.h"
#include "key_index.h"
#include "key_search.h"
#include "keyword_scan.h"
#include "keyword_stage.h"
#include "plain_text.h"
#include "reply_engine.h"
#include "rtf_writer.h"
#include "rude_words.h"
#include "russian_text.h"
#include "upper_fold.h"

namespace sobesednik::bench {
namespace {

constexpr std::size_t kMemoryLines = 100'000;

// Every pick is the same line, so the reply of each command is known.
class FixedLine : public RandomSource {
 public:
  explicit FixedLine(std::size_t line) : line_(line) {}
  void reseed() override {}
  std::size_t below(std::size_t n) override { return n == 0 ? 0 : std::min(line_, n - 1); }

 private:
  std::size_t line_;
};

// Writes `bytes` in pieces of 1 MiB, as a save streams its document.
void writeAll(int fd, std::string_view bytes) {
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

void writeRaw(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  writeAll(fd, bytes);
  ::close(fd);
}

// The floor of a save: the bytes written raw to a new file, flushed to disk
// and renamed over `path`, the folder flushed after, as a save does it.
void writeRawFlushed(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  writeAll(fd, bytes);
  if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
  if (::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
  int dir = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || ::fsync(dir) != 0) std::abort();
  ::close(dir);
}

// The floor of a load: the whole file read into memory. The buffer is kept
// from one read to the next, so the floor pays no page faults for it.
class RawFile {
 public:
  std::string_view view() const { return {bytes_.data(), size_}; }

  void read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    const auto capacity = static_cast<std::size_t>(st.st_size) + 1;
    if (bytes_.size() < capacity) bytes_.resize(capacity + capacity / 8);
    size_ = 0;
    for (;;) {
      ssize_t n = ::read(fd, bytes_.data() + size_, bytes_.size() - size_);
      if (n < 0) std::abort();
      if (n == 0) break;
      size_ += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

 private:
  std::vector<char> bytes_;
  std::size_t size_ = 0;
};

// A Base folder with `keyLines` key lines in Words.Dat and 100,000 lines in
// W1.Dat and W2.Dat, all RTF as the system writes them. Line 0 of W2.Dat and of
// Povtor.Dat is the lower-case text of the key line in the middle of Words.Dat,
// so a reply drawn from there is the key that the next command attaches to;
// line 1 of both is a phrase that is no key.
class BenchBase {
 public:
  explicit BenchBase(std::size_t keyLines) {
    std::filesystem::create_directory(folder_ / "Base");

    std::vector<std::string> words = makeWordsLines(keyLines);
    const std::string& middle = words[1 + keyLines / 2];
    key_ = middle.substr(0, middle.find('^', 1));
    std::string phrase = key_;
    for (char& c : phrase) {
      auto b = static_cast<unsigned char>(c);
      if (b >= 0xC0 && b < 0xE0) c = static_cast<char>(b + 0x20);
      if (b == 0xA8) c = static_cast<char>(0xB8);
    }
    if (upperFold(phrase) != key_) std::abort();
    std::vector<std::string> w2 = makePhraseLines(kMemoryLines, 3);
    w2[0] = phrase;
    write("Words.Dat", words);
    write("W1.Dat", makePhraseLines(kMemoryLines, 2));
    write("W2.Dat", w2);
    write("Povtor.Dat", {phrase, w2[1]});
    write("X.Dat", {"x"});
    write("Pause.Dat", {"p"});
  }
  ~BenchBase() { std::filesystem::remove_all(folder_); }

  // The Base folder object of the generated folder.
  sobesednik::BaseFolder& base() { return base_; }
  // The path of Base/<file>.
  std::string path(const std::string& file) const { return (folder_ / "Base" / file).string(); }

  // The key of the middle key line, to which every command attaches its reply.
  const std::string& key() const { return key_; }

 private:
  void write(const std::string& file, const std::vector<std::string>& lines) {
    writeRaw((folder_ / "Base" / file).string(), writeRtfLines(lines));
  }

  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "say-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }

  std::filesystem::path folder_ = makeFolder();
  sobesednik::BaseFolder base_{folder_.string()};
  std::string key_;
};

BenchBase& folderFor(std::size_t keyLines) {
  static std::map<std::size_t, std::unique_ptr<BenchBase>> folders;
  auto& folder = folders[keyLines];
  if (!folder) folder = std::make_unique<BenchBase>(keyLines);
  return *folder;
}

// A new input for every command: Latin text holds no key and no rude word.
std::string newInput() {
  static std::size_t counter = 0;
  return "new phrase " + std::to_string(++counter);
}

// Gives `engine` a previous reply: the picked line of Povtor.Dat, for the
// same phrase said twice. The first of a conversation files and learns
// nothing.
void prime(ReplyEngine& engine) {
  engine.say("prime");
  engine.say("prime");
}

// Reading Words.Dat and W2.Dat once, raw, and writing each once, raw and
// flushed as a save flushes, at their sizes on disk now.
void ioFloor(const BenchBase& folder) {
  static RawFile words;
  static RawFile w2;
  words.read(folder.path("Words.Dat"));
  w2.read(folder.path("W2.Dat"));
  writeRawFlushed(folder.path("FloorW2.Dat"), w2.view());
  writeRawFlushed(folder.path("FloorWords.Dat"), words.view());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration times the I/O floor and then one say command, so that both
// see the same load of a shared machine; the time reported is the command's.
// Counters: the medians of both, in milliseconds, and the ratio of the medians.
// With `attach` every reply is the middle key's phrase, so every command also
// attaches its phrase (two saves of Words.Dat); without, it adds its key only.
void BM_Say(benchmark::State& state, bool cold, bool attach) {
  using Clock = std::chrono::steady_clock;
  BenchBase& folder = folderFor(static_cast<std::size_t>(state.range(0)));
  FixedLine random(attach ? 0 : 1);
  std::unique_ptr<ReplyEngine> engine;
  auto startEngine = [&] {
    engine = std::make_unique<ReplyEngine>(folder.base(), random);
    prime(*engine);
  };
  startEngine();
  std::vector<double> sayMs;
  std::vector<double> floorMs;
  std::string lastInput;
  std::string lastPhrase;
  for (auto _ : state) {
    const Clock::time_point floorStart = Clock::now();
    ioFloor(folder);
    const Clock::time_point floorEnd = Clock::now();
    if (cold) startEngine();
    lastInput = newInput();
    const Clock::time_point sayStart = Clock::now();
    const std::optional<SayResult> said = engine->say(lastInput);
    const Clock::time_point sayEnd = Clock::now();
    if (!said) state.SkipWithError("a command did not complete");
    lastPhrase = said ? said->Phrase : std::string();
    const std::chrono::duration<double, std::milli> say = sayEnd - sayStart;
    const std::chrono::duration<double, std::milli> floor = floorEnd - floorStart;
    state.SetIterationTime(say.count() / 1000);
    sayMs.push_back(say.count());
    floorMs.push_back(floor.count());
  }
  // The last command's key line, or the key line that it extended, is last.
  const std::vector<std::string> words = folder.base().loadLines(kWordsDat);
  const bool learned = attach ? words.back().starts_with(folder.key() + "^") &&
                                    words.back().ends_with(lastPhrase + ";")
                              : words.back() == upperFold(lastInput) + "^";
  if (!learned) state.SkipWithError("the command did not learn as expected");
  state.counters["say_median_ms"] = median(sayMs);
  state.counters["floor_median_ms"] = median(floorMs);
  state.counters["ratio"] = median(sayMs) / median(floorMs);
}

// Phrases as users type them, folded as the say command folds them: Russian
// words and no digits, so that none holds a key (every key ends in its
// number). Many different ones, so that the probes of one command do not
// find the table's lines in the cache because the last command probed them.
const std::vector<std::string>& scanInputs() {
  static const std::vector<std::string> inputs = [] {
    std::vector<std::string> phrases = makePhraseLines(4096, 5);
    for (std::string& phrase : phrases) upperFoldInPlace(phrase);
    return phrases;
  }();
  return inputs;
}

// The keyword stage on a Words.Dat that is loaded and unchanged, as between
// the commands of a conversation: through the key index, built once before
// the stage is timed, or its search line by line.
class KeywordStageRun {
 public:
  KeywordStageRun(std::size_t keyLines, bool indexed)
      : folder_(folderFor(keyLines)), indexed_(indexed) {
    folder_.base().load(kWordsDat, lists_.words);
    if (indexed_) lists_.wordsIndex.keywordLine("");
  }

  // Runs the stage on `count` inputs from the `from`-th on; false when one of
  // them hit a key or the index was built again.
  bool run(std::size_t from, std::size_t count) {
    const std::vector<std::string>& inputs = scanInputs();
    bool allMissed = true;
    for (std::size_t i = 0; i < count; ++i) {
      values_.PhraseKey = inputs[(from + i) % inputs.size()];
      if (indexed_) {
        allMissed &= keywordStage(context_) == StageOutcome::kPassesOn;
      } else {
        allMissed &= !firstKeywordLine(lists_.words, values_.PhraseKey).has_value();
      }
    }
    return allMissed && lists_.wordsIndex.builds() <= 1;
  }

 private:
  BenchBase& folder_;
  bool indexed_;
  SayValues values_;
  ConversationState conversation_;
  BaseLists lists_;
  FixedLine random_{0};
  SayResult result_;
  StageContext context_{values_, conversation_, folder_.base(), lists_, random_, result_};
};

// BM_KeywordScan: the stage as the say command runs it, through the index;
// BM_KeywordScanPlain: the same, line by line.
void BM_KeywordScan(benchmark::State& state, bool indexed) {
  KeywordStageRun stage(static_cast<std::size_t>(state.range(0)), indexed);
  std::size_t from = 0;
  bool missed = true;
  for (auto _ : state) missed &= stage.run(from++, 1);
  if (!missed) state.SkipWithError("a key was found, or the index was built again");
  state.SetItemsProcessed(state.iterations());
}

// How the indexed stage grows from 10 000 to 1 000 000 key lines: each
// iteration times the same batch of inputs on both, one right after the
// other, so that both see the same load of a shared machine. Counters: the
// medians of a command at each size, in microseconds, and their ratio.
void BM_KeywordScanGrowth(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr std::size_t kBatch = 64;
  KeywordStageRun small(10'000, true);
  KeywordStageRun large(1'000'000, true);
  std::vector<double> smallUs;
  std::vector<double> largeUs;
  std::size_t from = 0;
  bool missed = true;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    missed &= small.run(from, kBatch);
    const Clock::time_point middle = Clock::now();
    missed &= large.run(from, kBatch);
    const Clock::time_point end = Clock::now();
    from += kBatch;
    const std::chrono::duration<double, std::micro> smallTime = middle - start;
    const std::chrono::duration<double, std::micro> largeTime = end - middle;
    state.SetIterationTime((smallTime + largeTime).count() / 1e6);
    smallUs.push_back(smallTime.count() / kBatch);
    largeUs.push_back(largeTime.count() / kBatch);
  }
  if (!missed) state.SkipWithError("a key was found, or the index was built again");
  state.counters["median_10k_us"] = median(smallUs);
  state.counters["median_1m_us"] = median(largeUs);
  state.counters["ratio"] = median(largeUs) / median(smallUs);
}

// A key line of Words.Dat changed in the phrase-base window, then the next
// say command's keyword stage, on 1 000 000 key lines in memory: the change
// made through the key index, which follows it, or on the list alone, after
// which the stage builds the index again from every line.
void BM_KeywordAfterEdit(benchmark::State& state, bool followed) {
  constexpr std::size_t kKeys = 1'000'000;
  LineList lines(makeWordsLines(kKeys));
  KeyIndex index(lines);
  const std::vector<std::string>& inputs = scanInputs();
  index.keywordLine(inputs[0]);
  const std::string middle = lines.line(kKeys / 2);
  const std::size_t before = index.builds();
  std::size_t round = 0;
  for (auto _ : state) {
    std::string changed = middle + (round % 2 == 0 ? "\xC4\xE0.;" : "");  // «Да.;» or none
    if (followed) {
      index.replace(kKeys / 2, std::move(changed));
    } else {
      lines.replace(kKeys / 2, std::move(changed));
    }
    benchmark::DoNotOptimize(index.keywordLine(inputs[++round % inputs.size()]));
  }
  if (followed != (index.builds() == before)) state.SkipWithError("the index built as not meant");
}
BENCHMARK_CAPTURE(BM_KeywordAfterEdit, followed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeywordAfterEdit, rebuilt, false)->Unit(benchmark::kMillisecond);

// The startup load: a new engine loads Words.Dat into its phrase buffer, as
// the window's creation and the terminal's start do. Each iteration times the
// floor (reading the file once, raw) and then the load; the counters give the
// medians and their ratio.
void BM_StartupLoad(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto keyLines = static_cast<std::size_t>(state.range(0));
  BenchBase& folder = folderFor(keyLines);
  FixedLine random(0);
  RawFile raw;
  std::vector<double> loadMs;
  std::vector<double> floorMs;
  std::size_t lines = 0;
  for (auto _ : state) {
    const Clock::time_point floorStart = Clock::now();
    raw.read(folder.path("Words.Dat"));
    const Clock::time_point floorEnd = Clock::now();
    ReplyEngine engine(folder.base(), random);
    const Clock::time_point loadStart = Clock::now();
    lines = static_cast<std::size_t>(engine.startupLoad() + 1);
    const Clock::time_point loadEnd = Clock::now();
    const std::chrono::duration<double, std::milli> load = loadEnd - loadStart;
    const std::chrono::duration<double, std::milli> floor = floorEnd - floorStart;
    state.SetIterationTime(load.count() / 1000);
    loadMs.push_back(load.count());
    floorMs.push_back(floor.count());
  }
  if (lines != keyLines + 1) state.SkipWithError("the load did not give every line");
  state.counters["load_median_ms"] = median(loadMs);
  state.counters["floor_median_ms"] = median(floorMs);
  state.counters["ratio"] = median(loadMs) / median(floorMs);
}

// The starter base as users meet it: most phrases are answered by a key. Two
// bases: the committed starter base (data/Base/Words.Dat), and one of the
// size of a base written for a conversation with anyone, in its shape: keys
// of everyday words, three in four of them whole-word keys (a space at an
// end), the others stems; three replies each. The inputs are everyday
// phrases, folded, of which those that a key answers are kept.
std::vector<std::string> starterShapedWords(std::size_t count) {
  std::vector<std::string> vocabulary;
  std::set<std::string> seen;
  std::vector<std::string> text = makeTextLines(4000, 11);
  for (std::string& line : makePhraseLines(4000, 12)) text.push_back(std::move(line));
  for (std::string line : text) {
    upperFoldInPlace(line);
    std::string word;
    for (char c : line + " ") {
      if (static_cast<unsigned char>(c) >= 0xC0 || c == '\xA8') {
        word += c;
      } else {
        if (word.size() >= 3 && seen.insert(word).second) vocabulary.push_back(word);
        word.clear();
      }
    }
  }
  std::vector<std::string> lines = {"H"};
  std::set<std::string> keys;
  std::mt19937 random(2026);
  auto pick = [&] { return vocabulary[random() % vocabulary.size()]; };
  for (std::size_t i = 0; lines.size() <= count; ++i) {
    const std::string a = pick();
    std::string key;
    switch (i % 4) {
      case 0:
        key = a.substr(0, std::max<std::size_t>(3, a.size() - 2));
        break;
      case 1:
        key = " " + a;
        break;
      case 2:
        key = a + " ";
        break;
      default:
        key = " " + a + " " + pick() + " ";
        break;
    }
    if (!keys.insert(key).second) continue;
    lines.push_back(key +
                    "^\xCE\xF2\xE2\xE5\xF2 1.;\xCE\xF2\xE2\xE5\xF2 2?;\xCE\xF2\xE2\xE5\xF2 3!;");
  }
  return lines;
}

struct StarterRun {
  LineList words;
  std::vector<std::string> inputs;  // folded, each answered by a key
};

StarterRun& starterRun(bool newSize) {
  static std::map<bool, std::unique_ptr<StarterRun>> runs;
  auto& run = runs[newSize];
  if (run) return *run;
  run = std::make_unique<StarterRun>();
  if (newSize) {
    run->words.assign(starterShapedWords(6000), std::nullopt);
  } else {
    std::ifstream in(SOBESEDNIK_DATA_DIR "/Base/Words.Dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    run->words.assign(splitPlainText(bytes), std::nullopt);
  }
  const auto rude = [](std::string_view phrase) {
    for (std::string_view word : rudeWordList().subspan(1))
      if (keywordFound(word, phrase)) return true;
    return false;
  };
  std::vector<std::string> phrases = makeTextLines(10000, 7);
  for (std::string& line : makePhraseLines(10000, 8)) phrases.push_back(std::move(line));
  for (std::string phrase : phrases) {
    upperFoldInPlace(phrase);
    if (!firstKeywordLine(run->words, phrase) || rude(phrase)) continue;
    if (!run->inputs.empty() && run->inputs.back() == phrase) continue;  // no repeat
    run->inputs.push_back(std::move(phrase));
  }
  return *run;
}

// BM_StarterKeywordStage/<base>: the keyword stage through the key index on
// phrases that a key answers; items: phrases. Counters: the base's key lines
// and the share of the everyday phrases that a key answers.
void BM_StarterKeywordStage(benchmark::State& state, bool newSize) {
  StarterRun& run = starterRun(newSize);
  KeyIndex index(run.words);
  index.keywordLine("");
  std::size_t next = 0;
  bool hit = true;
  for (auto _ : state) {
    const std::optional<std::size_t> line =
        index.keywordLine(run.inputs[next++ % run.inputs.size()]);
    hit &= line.has_value();
    benchmark::DoNotOptimize(line);
  }
  if (!hit || run.inputs.empty()) state.SkipWithError("a phrase was not answered by a key");
  state.SetItemsProcessed(state.iterations());
  state.counters["key_lines"] = static_cast<double>(run.words.count() - 1);
  state.counters["answered_share"] = static_cast<double>(run.inputs.size()) / 20000;
  state.counters["phrases"] = static_cast<double>(run.inputs.size());
}

// BM_StarterSay/<base>: the whole say command on a warm engine over a Base
// folder with that Words.Dat, for phrases that a key answers (no file is
// written). Counter: the median of a command in microseconds.
void BM_StarterSay(benchmark::State& state, bool newSize) {
  using Clock = std::chrono::steady_clock;
  StarterRun& run = starterRun(newSize);
  std::string pattern = (std::filesystem::temp_directory_path() / "starter-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directory(folder / "Base");
  writeRaw((folder / "Base" / "Words.Dat").string(), writeRtfLines(run.words.lines()));
  for (const char* file : {"W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "Pause.Dat"})
    writeRaw((folder / "Base" / file).string(), writeRtfLines({"x"}));
  {
    BaseFolder base(folder.string());
    FixedLine random(0);
    ReplyEngine engine(base, random);
    engine.startupLoad();
    std::vector<double> sayUs;
    std::size_t next = 0;
    bool keyed = true;
    for (auto _ : state) {
      const std::string& input = run.inputs[next++ % run.inputs.size()];
      const Clock::time_point start = Clock::now();
      const std::optional<SayResult> said = engine.say(input);
      const Clock::time_point end = Clock::now();
      keyed &= said && said->source == ReplySource::kKeyword;
      sayUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (!keyed) state.SkipWithError("a command was not answered by a key");
    state.counters["say_median_us"] = median(sayUs);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_StarterKeywordStage, old_775, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarterKeywordStage, new_6000, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarterSay, old_775, false)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarterSay, new_6000, true)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void scanSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_KeywordScan, indexed, true)->Apply(scanSizes);
BENCHMARK_CAPTURE(BM_KeywordScan, plain, false)->Apply(scanSizes);
BENCHMARK(BM_KeywordScanGrowth)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupLoad)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// BM_Say/<engine>/<road>/<key lines>: a warm or cold engine; a command that
// attaches its phrase to the previous reply's key, or one that adds its key only.
const bool kSayRegistered = [] {
  struct Road {
    const char* name;
    bool cold;
    bool attach;
  };
  struct Size {
    int keyLines;
    int rounds;
  };
  for (Road road : {Road{"warm/attach", false, true}, Road{"cold/attach", true, true},
                    Road{"warm/key_only", false, false}, Road{"cold/key_only", true, false}})
    for (Size size : {Size{10'000, 31}, Size{100'000, 15}, Size{1'000'000, 7}})
      benchmark::RegisterBenchmark((std::string("BM_Say/") + road.name).c_str(), BM_Say, road.cold,
                                   road.attach)
          ->Arg(size.keyLines)
          ->Iterations(size.rounds)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace sobesednik::bench

BENCHMARK_MAIN();
