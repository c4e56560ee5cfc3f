// Teaching from a text, against saying the same lines one by one and
// against the I/O floor of the teach.
//
// BM_TeachStarter: 20 000 generated phrases taught into a copy of the starter
// base (data/Base); counters: lines a second from start to saved files, and
// the time a line of the teach against the time a line of saying lines one
// by one (each command saving at once): the first lines of the text on the
// starter base and its last lines on the base the rest made, in the same run.
// BM_TeachLarge: 100 000 phrases into a generated base of 1 000 000 keys;
// counters: the teach's time against the floor (reading every Base file once
// and writing each changed file once, flushed), and the peak memory against
// the largest Base file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base_folder.h"
#include "reply_engine.h"
#include "rtf_writer.h"
#include "russian_text.h"
#include "seeded_random.h"
#include "teach.h"

namespace sobesednik::bench {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kFiles[] = {"Words.Dat", "W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "Pause.Dat"};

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

// A Base folder whose six files can be put back as they were before a teach.
class Workbench {
 public:
  explicit Workbench(std::map<std::string, std::string> files)
      : folder_(makeTempFolder()), files_(std::move(files)) {
    std::filesystem::create_directory(folder_ / "Base");
    reset();
  }
  ~Workbench() { std::filesystem::remove_all(folder_); }
  void reset() const {
    for (const auto& [name, bytes] : files_) writeBytes(folder_ / "Base" / name, bytes, false);
  }
  std::string location() const { return folder_.string(); }
  std::filesystem::path file(const std::string& name) const { return folder_ / "Base" / name; }
  std::size_t largest() const {
    std::size_t size = 0;
    for (const auto& [name, bytes] : files_) size = std::max(size, bytes.size());
    return size;
  }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> files_;
};

std::vector<TeachLine> numbered(const std::vector<std::string>& phrases) {
  std::vector<TeachLine> lines;
  lines.reserve(phrases.size());
  for (const std::string& phrase : phrases) lines.push_back({lines.size() + 1, phrase});
  return lines;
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

void BM_TeachStarter(benchmark::State& state) {
  std::map<std::string, std::string> starter;
  for (const char* name : kFiles)
    starter[name] = readBytes(std::filesystem::path(SOBESEDNIK_DATA_DIR) / "Base" / name);
  const Workbench bench(starter);
  const std::vector<TeachLine> lines =
      numbered(makeTextLines(static_cast<std::size_t>(state.range(0)), 7));
  constexpr std::size_t kOneByOne = 300;
  std::atomic<bool> cancel{false};
  double teachPerLine = 0;
  double firstPerLine = 0;
  double lastPerLine = 0;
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

    // Lines said one by one, each command saving what it changes: the first
    // ones on the starter base, and the last ones on the base that the
    // other lines made. A command costs more as the files grow, about in
    // proportion, so the mean of both is near the mean over the whole text.
    const std::size_t rest = lines.size() - kOneByOne;
    const std::vector<TeachLine> head(lines.begin(), lines.begin() + kOneByOne);
    const std::vector<TeachLine> body(lines.begin(), lines.begin() + rest);
    bench.reset();
    firstPerLine = sayOneByOne(bench, head, 0);
    bench.reset();
    {
      BaseFolder grown(bench.location());
      SeededRandom grownRandom(1);
      teach(grown, grownRandom, body, nullptr, cancel);
    }
    lastPerLine = sayOneByOne(bench, lines, rest);
  }
  if (summary.said != lines.size()) state.SkipWithError("not every line was said");
  state.counters["lines_per_s"] = 1 / teachPerLine;
  state.counters["one_by_one_first_ms"] = firstPerLine * 1000;
  state.counters["one_by_one_last_ms"] = lastPerLine * 1000;
  state.counters["one_by_one_over_teach"] = (firstPerLine + lastPerLine) / 2 / teachPerLine;
  state.counters["keys_learned"] = static_cast<double>(summary.keysLearned);
  state.counters["by_keyword"] = static_cast<double>(summary.byKeyword);
  state.counters["by_memory"] = static_cast<double>(summary.byMemory);
}

void BM_TeachLarge(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> w2 = makePhraseLines(keys / 10, 3);
  const Workbench bench({{"Words.Dat", writeRtfLines(makeWordsLines(keys))},
                         {"W1.Dat", writeRtfLines(makePhraseLines(keys / 10, 2))},
                         {"W2.Dat", writeRtfLines(w2)},
                         {"Povtor.Dat", writeRtfLines(makePhraseLines(10, 4))},
                         {"X.Dat", writeRtfLines(makePhraseLines(10, 5))},
                         {"Pause.Dat", writeRtfLines(makePhraseLines(10, 6))}});
  const std::vector<TeachLine> lines =
      numbered(makeTextLines(static_cast<std::size_t>(state.range(1)), 11));
  std::atomic<bool> cancel{false};
  double teachSeconds = 0;
  double floorSeconds = 0;
  for (auto _ : state) {
    bench.reset();
    BaseFolder folder(bench.location());
    SeededRandom random(1);
    const Clock::time_point start = Clock::now();
    const TeachSummary summary = teach(folder, random, lines, nullptr, cancel);
    teachSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(teachSeconds);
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
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["teach_s"] = teachSeconds;
  state.counters["floor_s"] = floorSeconds;
  state.counters["ratio"] = teachSeconds / floorSeconds;
  state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["largest_file_mb"] = static_cast<double>(bench.largest()) / (1 << 20);
}

BENCHMARK(BM_TeachStarter)
    ->Arg(20'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeachLarge)
    ->Args({100'000, 10'000})
    ->Args({1'000'000, 100'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sobesednik::bench

BENCHMARK_MAIN();
