// An in-memory file tree that counts the loads and saves of one file and can
// make a chosen save of it fail.
#pragma once

#include <memory>
#include <string>

#include "memory_env.h"

namespace sobesednik::testing {

class CountingEnv : public MemoryEnv {
 public:
  explicit CountingEnv(std::string fileName) : fileName_(std::move(fileName)) {}

  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    if (path.ends_with("/" + fileName_)) ++loads;
    return MemoryEnv::newReadableFile(path, file);
  }
  // A save writes a temporary file beside the target and renames it.
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    if (path.find("/." + fileName_ + ".") != std::string::npos && ++saves == failingSave)
      return Status::failure(Status::Code::kNoSpace, path, "No space left on device");
    return MemoryEnv::newWritableFile(path, file);
  }

  int loads = 0;        // opens for reading
  int saves = 0;        // saves begun
  int failingSave = 0;  // the save (from 1) that cannot create its file; 0 for none

 private:
  std::string fileName_;
};

}  // namespace sobesednik::testing
