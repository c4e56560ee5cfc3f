// A Base folder for a test: in memory (MemoryEnv) or in a new temporary
// folder on disk, removed with everything in it at the end. It never changes
// the process's current directory, so tests can run in parallel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base_folder.h"
#include "env.h"
#include "memory_env.h"

namespace sobesednik::testing {

class TestBase {
 public:
  enum class Where { kMemory, kDisk };

  // A location holding an empty "Base" folder.
  explicit TestBase(Where where = Where::kMemory);
  // In memory, in `env` (a MemoryEnv that a test has extended).
  explicit TestBase(std::unique_ptr<MemoryEnv> env);
  ~TestBase();
  TestBase(const TestBase&) = delete;
  TestBase& operator=(const TestBase&) = delete;

  BaseFolder& folder() { return *folder_; }
  Env& env() { return *env_; }
  // The MemoryEnv of an in-memory base; null on disk.
  MemoryEnv* memory() { return memory_.get(); }
  // The folder that holds "Base", and the path of Base/<file>.
  const std::string& location() const { return location_; }
  std::string base() const { return location_ + "/Base"; }
  std::string path(std::string_view file) const { return base() + "/" + std::string(file); }

  // Base/<file> as plain text, CR LF after every line; `lines` are
  // Windows-1251 bytes.
  void writePlain(std::string_view file, const std::vector<std::string>& lines);
  // Base/<file> as RTF, as the system saves it.
  void writeRtf(std::string_view file, const std::vector<std::string>& lines);
  void writeRaw(std::string_view file, std::string_view bytes);
  // The bytes of Base/<file>; "" when it does not exist.
  std::string raw(std::string_view file) const;
  // The bytes of each of the six Base files (kBaseFiles) and of Name.Dat,
  // by name; "" for a file that is not there.
  std::map<std::string, std::string> rawFiles() const;
  // The lines of Base/<file> as the phrase base reads them.
  std::vector<std::string> lines(std::string_view file) const;
  bool exists(std::string_view file) const;
  void remove(std::string_view file);
  // Sets the permission bits (as chmod takes them) of Base/<file>, or of
  // Base itself for an empty `file`. On Windows the write bits alone count:
  // a file without them is read-only.
  void setMode(std::string_view file, unsigned mode);
  // Names of the entries of the Base folder, sorted.
  std::vector<std::string> entries() const;

  // Writes the six files with one line each, so every pick is certain.
  void writeStarterBase();

 private:
  std::unique_ptr<MemoryEnv> memory_;
  Env* env_;
  std::string location_;
  std::unique_ptr<BaseFolder> folder_;
};

// The six Base files, as they lie on disk.
inline const std::vector<std::string> kBaseFiles = {"Pause.Dat", "Povtor.Dat", "W1.Dat",
                                                    "W2.Dat",    "Words.Dat",  "X.Dat"};

}  // namespace sobesednik::testing
