// The commit journal's reader on disk: the input is the journal that a lock
// finds in a Base folder that holds the six files and two new files of a
// commit. Whatever it says, no file outside the Base folder changes, no Base
// file takes any content but its own or that of its own new file, nothing
// new appears in the folder but a journal set aside, and a journal that is
// not acted on is set aside as it was. "@B" in the input stands for the Base
// folder's absolute path and "@L" for the folder that holds it, so that
// absolute paths inside and outside it are tried. The current folder is a
// folder beside Base, so that relative names land where they are seen; the
// corpus and the artifacts are therefore named by absolute paths.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "commit_journal.h"
#include "env.h"
#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;
// Called qualified: std::quoted, which <filesystem> brings, would be
// found for a std::string too.
using sobesednik::fuzz::require;
namespace check = sobesednik::fuzz;

const char* const kBaseFiles[] = {"Words.Dat",  "W1.Dat", "W2.Dat",
                                  "Povtor.Dat", "X.Dat",  "Pause.Dat"};
// The new files of the commit cut off: those of W1.Dat and Words.Dat.
const std::map<std::string, std::string> kNewFiles = {{".W1.Dat.7.0.tmp", "W1.Dat"},
                                                      {".Words.Dat.7.1.tmp", "Words.Dat"}};

struct Sandbox {
  std::string root;  // holds Base, the current folder "here" and the file "victim.txt"
  std::string base;
};

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Everything below the sandbox but the Base folder, with the bytes of files.
std::map<std::string, std::string> outside(const Sandbox& box) {
  std::map<std::string, std::string> seen;
  for (auto it = fs::recursive_directory_iterator(box.root); it != fs::end(it); ++it) {
    if (it->path() == box.base) {
      it.disable_recursion_pending();
      continue;
    }
    seen[it->path().string()] = it->is_regular_file() ? bytesOf(it->path()) : "<folder>";
  }
  return seen;
}

// Made at the first input and never destroyed: the handler that removes it
// at the exit runs after the static objects are gone.
const Sandbox& sandbox() {
  static const Sandbox& box = *new Sandbox([] {
    char made[] = "/tmp/commit-journal-fuzz-XXXXXX";
    if (::mkdtemp(made) == nullptr) std::abort();
    Sandbox b{made, std::string(made) + "/Base"};
    fs::create_directories(b.base);
    fs::create_directories(b.root + "/here/sub");
    write(b.root + "/victim.txt", "victim");
    write(b.root + "/here/notes.txt", "notes");
    write(b.root + "/here/sub/inner.txt", "inner");
    if (::chdir((b.root + "/here/sub").c_str()) != 0) std::abort();
    std::atexit([] { fs::remove_all(sandbox().root); });
    return b;
  }());
  return box;
}

void resetBase(const Sandbox& box) {
  for (const auto& entry : fs::directory_iterator(box.base)) fs::remove_all(entry.path());
  for (const char* file : kBaseFiles) write(box.base + "/" + file, std::string("old ") + file);
  for (const auto& [file, target] : kNewFiles) write(box.base + "/" + file, "new " + target);
}

std::string substituted(std::string_view input, const Sandbox& box) {
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '@' && i + 1 < input.size() && (input[i + 1] == 'B' || input[i + 1] == 'L')) {
      text += input[i + 1] == 'B' ? box.base : box.root;
      ++i;
    } else {
      text += input[i];
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Sandbox& box = sandbox();
  static const std::map<std::string, std::string> before = outside(box);
  resetBase(box);
  const std::string text =
      substituted(std::string_view(reinterpret_cast<const char*>(data), size), box);
  write(box.base + "/.commit", text);

  const sobesednik::CutOffCommit result =
      sobesednik::completeCutOffCommit(sobesednik::defaultEnv(), box.base);

  const std::string what = "journal " + check::quoted(text);
  require(outside(box) == before, what + ": a file outside the Base folder changed");
  std::set<std::string> allowed = {".commit", ".commit.not-ours"};
  for (const char* file : kBaseFiles) allowed.insert(file);
  for (const auto& [file, target] : kNewFiles) allowed.insert(file);
  for (const auto& entry : fs::directory_iterator(box.base))
    require(allowed.count(entry.path().filename().string()) == 1,
            what + ": a new entry " + check::quoted(entry.path().filename().string()));
  for (const char* file : kBaseFiles) {
    const std::string now = bytesOf(box.base + "/" + file);
    require(now == std::string("old ") + file || now == std::string("new ") + file,
            what + ": " + file + " holds " + check::quoted(now));
  }
  const bool aside = fs::exists(box.base + "/.commit.not-ours");
  require(aside == result.foreign.has_value(), what + ": set aside but not told, or told only");
  if (result.foreign) {
    require(bytesOf(box.base + "/.commit.not-ours") == text, what + ": set aside changed");
    for (const char* file : kBaseFiles)
      require(bytesOf(box.base + "/" + file) == std::string("old ") + file,
              what + ": set aside, yet " + file + " changed");
  }
  require(result.status.ok(), what + ": " + result.status.toString());
  require(!fs::exists(box.base + "/.commit"), what + ": the journal stayed");
  return 0;
}
