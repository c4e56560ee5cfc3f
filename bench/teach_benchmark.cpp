// Teaching from a text, against saying the same lines one by one and
// against the I/O floor of the teach.
//
// BM_TeachStarter/lines/text/one_by_one: so many lines taught into a copy of
// the starter base (data/Base); text 0 is generated phrases, text 1 the real
// sentences of SOBESEDNIK_DIALOGUE_TEXT (repeated as needed; skipped when the
// file is missing). Counters: lines a second from start to saved files and,
// with one_by_one, the time a line of the teach against the time a line of
// saying lines one by one (each command saving at once): the first lines of
// the text on the starter base and its last lines on the base the rest made.
// BM_TeachLarge/keys/lines/text/plain: lines taught into a generated base of
// so many keys, saved as RTF (plain 0) or as plain text, as a person's own
// base is before its first save (plain 1). Counters: the teach's time against
// the floor (reading every Base file of the result once and writing each
// changed file once, flushed), and the peak memory of the process during the
// teach (what the benchmark itself holds included) against the largest Base
// file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "base_folder.h"
#include "reply_engine.h"
#include "rtf_writer.h"
#include "russian_text.h"
#include "seeded_random.h"
#include "teach.h"
#include "teach_text.h"

namespace sobesednik::bench {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kFiles[] = {"Words.Dat", "W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "Pause.Dat"};

enum TextKind { kGenerated = 0, kReal = 1 };

std::filesystem::path makeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "teach-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes, bool flush) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  if (flush && ::fsync(fd) != 0) std::abort();
  ::close(fd);
}

std::string plainText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The peak resident memory of the process since the last resetPeakMemory()
// (since its start where that is not possible), in bytes; 0 where the system
// does not tell it.
std::size_t peakMemory() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      std::size_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A Base folder whose six files can be put back as they were before a teach:
// the files are kept on disk beside it, not in memory, so that the memory of
// the process is the teach's.
class Workbench {
 public:
  explicit Workbench(const std::map<std::string, std::string>& files) : folder_(makeTempFolder()) {
    std::filesystem::create_directory(folder_ / "Base");
    std::filesystem::create_directory(folder_ / "Pristine");
    for (const auto& [name, bytes] : files) {
      writeBytes(folder_ / "Pristine" / name, bytes, false);
      largest_ = std::max(largest_, bytes.size());
    }
    reset();
  }
  ~Workbench() { std::filesystem::remove_all(folder_); }
  // Puts the files back, written a minute ago as a person's base was long
  // before a teach: a file written in the last moments would be read again
  // at every load (BaseFolder::kRecentWriteNanoseconds).
  void reset() const {
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const char* name : kFiles) {
      const std::filesystem::path file = folder_ / "Base" / name;
      std::filesystem::copy_file(folder_ / "Pristine" / name, file,
                                 std::filesystem::copy_options::overwrite_existing);
      std::filesystem::last_write_time(file, written);
    }
  }
  std::string location() const { return folder_.string(); }
  std::filesystem::path file(const std::string& name) const { return folder_ / "Base" / name; }
  std::size_t largest() const { return largest_; }

 private:
  std::filesystem::path folder_;
  std::size_t largest_ = 0;
};

// `count` lines of `kind`, numbered; nullopt when the real text is missing
// or holds no line.
std::optional<std::vector<TeachLine>> textLines(TextKind kind, std::size_t count,
                                                std::uint32_t seed) {
  std::vector<TeachLine> lines;
  lines.reserve(count);
  if (kind == kGenerated) {
    for (std::string& phrase : makeTextLines(count, seed))
      lines.push_back({lines.size() + 1, std::move(phrase)});
    return lines;
  }
  const std::filesystem::path path = SOBESEDNIK_DIALOGUE_TEXT;
  if (!std::filesystem::exists(path)) return std::nullopt;
  const TeachText text = readTeachText(readBytes(path));
  if (text.lines.empty()) return std::nullopt;
  while (lines.size() < count)
    lines.push_back({lines.size() + 1, text.lines[lines.size() % text.lines.size()].text});
  return lines;
}

bool skippedForText(benchmark::State& state, const std::optional<std::vector<TeachLine>>& lines) {
  if (lines) return false;
  state.SkipWithError("no real text: " SOBESEDNIK_DIALOGUE_TEXT
                      " is missing or empty (it comes with the branch bench-sentences)");
  return true;
}

// The time a line of saying lines[from..] one by one, each command saving
// what it changes, on the base that `bench` holds now.
double sayOneByOne(const Workbench& bench, const std::vector<TeachLine>& lines, std::size_t from) {
  BaseFolder folder(bench.location());
  SeededRandom random(1);
  ReplyEngine engine(folder, random);
  engine.startupLoad();
  const Clock::time_point start = Clock::now();
  for (std::size_t i = from; i < lines.size(); ++i) engine.say(lines[i].text);
  return std::chrono::duration<double>(Clock::now() - start).count() /
         static_cast<double>(lines.size() - from);
}

// Lines said one by one, each command saving what it changes: the first
// ones on the starter base, and the last ones on the base that the other
// lines made. A command costs more as the files grow, about in proportion,
// so the mean of both is near the mean over the whole text. Returns the time
// a line of the first and of the last.
std::pair<double, double> oneByOne(const Workbench& bench, const std::vector<TeachLine>& lines) {
  constexpr std::size_t kOneByOne = 300;
  const std::size_t rest = lines.size() - kOneByOne;
  const std::vector<TeachLine> head(lines.begin(), lines.begin() + kOneByOne);
  const std::vector<TeachLine> body(lines.begin(), lines.begin() + rest);
  std::atomic<bool> cancel{false};
  bench.reset();
  const double first = sayOneByOne(bench, head, 0);
  bench.reset();
  {
    BaseFolder grown(bench.location());
    SeededRandom grownRandom(1);
    teach(grown, grownRandom, body, nullptr, cancel);
  }
  return {first, sayOneByOne(bench, lines, rest)};
}

void BM_TeachStarter(benchmark::State& state) {
  const auto kind = static_cast<TextKind>(state.range(1));
  const bool compare = state.range(2) != 0;
  const std::optional<std::vector<TeachLine>> text =
      textLines(kind, static_cast<std::size_t>(state.range(0)), 7);
  if (skippedForText(state, text)) return;
  const std::vector<TeachLine>& lines = *text;
  std::map<std::string, std::string> starter;
  for (const char* name : kFiles)
    starter[name] = readBytes(std::filesystem::path(SOBESEDNIK_DATA_DIR) / "Base" / name);
  const Workbench bench(starter);
  std::atomic<bool> cancel{false};
  double teachPerLine = 0;
  std::pair<double, double> said{0, 0};
  TeachSummary summary;
  for (auto _ : state) {
    bench.reset();
    BaseFolder folder(bench.location());
    SeededRandom random(1);
    const Clock::time_point start = Clock::now();
    summary = teach(folder, random, lines, nullptr, cancel);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    teachPerLine = seconds / static_cast<double>(lines.size());
    if (compare) said = oneByOne(bench, lines);
  }
  if (summary.said != lines.size()) state.SkipWithError("not every line was said");
  state.counters["lines_per_s"] = 1 / teachPerLine;
  if (compare) {
    state.counters["one_by_one_first_ms"] = said.first * 1000;
    state.counters["one_by_one_last_ms"] = said.second * 1000;
    state.counters["one_by_one_over_teach"] = (said.first + said.second) / 2 / teachPerLine;
  }
  state.counters["keys_learned"] = static_cast<double>(summary.keysLearned);
  state.counters["by_keyword"] = static_cast<double>(summary.byKeyword);
  state.counters["by_memory"] = static_cast<double>(summary.byMemory);
}

void BM_TeachLarge(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  const auto kind = static_cast<TextKind>(state.range(2));
  const bool plain = state.range(3) != 0;
  const std::optional<std::vector<TeachLine>> text =
      textLines(kind, static_cast<std::size_t>(state.range(1)), 11);
  if (skippedForText(state, text)) return;
  const std::vector<TeachLine>& lines = *text;
  std::optional<Workbench> made;
  {
    auto format = [plain](const std::vector<std::string>& fileLines) {
      return plain ? plainText(fileLines) : writeRtfLines(fileLines);
    };
    made.emplace(
        std::map<std::string, std::string>{{"Words.Dat", format(makeWordsLines(keys))},
                                           {"W1.Dat", format(makePhraseLines(keys / 10, 2))},
                                           {"W2.Dat", format(makePhraseLines(keys / 10, 3))},
                                           {"Povtor.Dat", format(makePhraseLines(10, 4))},
                                           {"X.Dat", format(makePhraseLines(10, 5))},
                                           {"Pause.Dat", format(makePhraseLines(10, 6))}});
  }
  const Workbench& bench = *made;
  std::atomic<bool> cancel{false};
  double teachSeconds = 0;
  double floorSeconds = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    bench.reset();
    ::malloc_trim(0);
    resetPeakMemory();
    BaseFolder folder(bench.location());
    SeededRandom random(1);
    const Clock::time_point start = Clock::now();
    const TeachSummary summary = teach(folder, random, lines, nullptr, cancel);
    teachSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(teachSeconds);
    peak = peakMemory();
    if (summary.said != lines.size()) state.SkipWithError("not every line was said");

    // The floor: every file read once; the three that a teach changes written
    // once at their new sizes, flushed.
    const Clock::time_point floorStart = Clock::now();
    std::map<std::string, std::string> read;
    for (const char* name : kFiles) read[name] = readBytes(bench.file(name));
    for (const char* name : {"Words.Dat", "W1.Dat", "W2.Dat"})
      writeBytes(bench.file(std::string(name) + ".floor"), read[name], true);
    floorSeconds = std::chrono::duration<double>(Clock::now() - floorStart).count();
  }
  state.counters["teach_s"] = teachSeconds;
  state.counters["floor_s"] = floorSeconds;
  state.counters["ratio"] = teachSeconds / floorSeconds;
  state.counters["peak_mb"] = static_cast<double>(peak) / (1 << 20);
  state.counters["largest_file_mb"] = static_cast<double>(bench.largest()) / (1 << 20);
}

BENCHMARK(BM_TeachStarter)
    ->ArgNames({"lines", "text", "one_by_one"})
    ->Args({20'000, kGenerated, 1})
    ->Args({20'000, kGenerated, 0})
    ->Args({20'000, kReal, 0})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeachLarge)
    ->ArgNames({"keys", "lines", "text", "plain"})
    ->Args({100'000, 10'000, kGenerated, 0})
    ->Args({1'000'000, 100'000, kGenerated, 0})
    ->Args({1'000'000, 100'000, kGenerated, 1})
    ->Args({1'000'000, 100'000, kReal, 0})
    ->Args({1'000'000, 100'000, kReal, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sobesednik::bench

BENCHMARK_MAIN();
