// Load and save of Words.Dat-like files in plain text and RTF, against the
// floor of reading and writing the same bytes raw, in one run.
//
// Compare BM_LoadRtf with BM_RawRead/rtf and BM_SaveRtf with BM_RawWrite of
// the same size: the ratio of their medians is what counts.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base_folder.h"
#include "rtf_reader.h"
#include "rtf_writer.h"
#include "russian_text.h"

namespace sobesednik::bench {
namespace {

// One size of the phrase base, written once as plain text and as RTF.
struct Dataset {
  std::vector<std::string> lines;
  std::string plain;
  std::string rtf;
  std::string plainName;  // as the system spells names: "Base\Plain10000.Dat"
  std::string rtfName;
  std::string plainPath;
  std::string rtfPath;
};

void writeRaw(const std::string& path, const std::string& bytes, bool sync) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  if (sync) ::fsync(fd);
  ::close(fd);
}

// The floor of a load: the file read whole into one fresh buffer of its size.
std::size_t readRaw(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
  std::size_t size = static_cast<std::size_t>(st.st_size);
  std::unique_ptr<char[]> buffer(new char[size + 1]);
  std::size_t used = 0;
  for (;;) {
    ssize_t n = ::read(fd, buffer.get() + used, size + 1 - used);
    if (n < 0) std::abort();
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  benchmark::DoNotOptimize(buffer.get());
  return used;
}

const std::filesystem::path& workDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-base-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::create_directory(std::filesystem::path(pattern) / "Base");
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// The Base folder in the work folder, removed at the end.
BaseFolder& benchFolder() {
  static BaseFolder folder(workDir().string());
  static const bool cleanup = [] {
    std::atexit([] { std::filesystem::remove_all(workDir()); });
    return true;
  }();
  (void)cleanup;
  return folder;
}

const Dataset& dataset(std::size_t keyLines) {
  static std::map<std::size_t, std::unique_ptr<Dataset>> cache;
  auto& entry = cache[keyLines];
  if (!entry) {
    workDir();
    entry = std::make_unique<Dataset>();
    Dataset& d = *entry;
    d.lines = makeWordsLines(keyLines);
    for (const std::string& line : d.lines) d.plain += line + "\r\n";
    d.rtf = writeRtfLines(d.lines);
    std::string n = std::to_string(keyLines);
    d.plainName = "Base\\Plain" + n + ".Dat";
    d.rtfName = "Base\\Rtf" + n + ".Dat";
    d.plainPath = (workDir() / ("Base/Plain" + n + ".Dat")).string();
    d.rtfPath = (workDir() / ("Base/Rtf" + n + ".Dat")).string();
    writeRaw(d.plainPath, d.plain, false);
    writeRaw(d.rtfPath, d.rtf, false);
  }
  return *entry;
}

void checkLines(benchmark::State& state, const std::vector<std::string>& got, const Dataset& d) {
  if (got.size() != d.lines.size() || got.back() != d.lines.back())
    state.SkipWithError("loaded lines differ from the saved ones");
}

void BM_RawRead(benchmark::State& state, bool rtf) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  const std::string& path = rtf ? d.rtfPath : d.plainPath;
  std::size_t size = 0;
  for (auto _ : state) size = readRaw(path);
  if (size != (rtf ? d.rtf.size() : d.plain.size())) state.SkipWithError("short read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_LoadPlain(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  std::vector<std::string> lines;
  for (auto _ : state) lines = benchFolder().loadLines(d.plainName);
  checkLines(state, lines, d);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.plain.size()));
}

void BM_LoadRtf(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  std::vector<std::string> lines;
  for (auto _ : state) lines = benchFolder().loadLines(d.rtfName);
  checkLines(state, lines, d);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.rtf.size()));
}

void BM_DecodeRtf(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  std::vector<std::string> lines;
  for (auto _ : state) lines = readRtfLines(d.rtf);
  checkLines(state, lines, d);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.rtf.size()));
}

// The floor of a save: the same RTF bytes written and flushed to disk.
void BM_RawWrite(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) writeRaw((workDir() / "Base/Raw.Dat").string(), d.rtf, true);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.rtf.size()));
}

void BM_SaveRtf(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchFolder().saveLines("Base\\Saved.Dat", d.lines);
  checkLines(state, benchFolder().loadLines("Base\\Saved.Dat"), d);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.rtf.size()));
}

// The CPU part of a save: the document made piece by piece, as a save writes it.
void BM_EncodeRtf(benchmark::State& state) {
  const Dataset& d = dataset(static_cast<std::size_t>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    size = 0;
    writeRtfLines(d.lines, [&size](std::string_view piece) {
      size += piece.size();
      return true;
    });
  }
  if (size != d.rtf.size()) state.SkipWithError("encoding differs in size");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.rtf.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
  b->UseRealTime();
}

BENCHMARK_CAPTURE(BM_RawRead, plain, false)->Apply(sizes);
BENCHMARK(BM_LoadPlain)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RawRead, rtf, true)->Apply(sizes);
BENCHMARK(BM_LoadRtf)->Apply(sizes);
BENCHMARK(BM_DecodeRtf)->Apply(sizes);
BENCHMARK(BM_RawWrite)->Apply(sizes);
BENCHMARK(BM_SaveRtf)->Apply(sizes);
BENCHMARK(BM_EncodeRtf)->Apply(sizes);

}  // namespace
}  // namespace sobesednik::bench

BENCHMARK_MAIN();
