// An in-memory file tree that counts the saves begun: the new files made.
#pragma once

#include <memory>
#include <string>

#include "memory_env.h"

namespace sobesednik::testing {

class SaveCountingEnv : public MemoryEnv {
 public:
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    ++saves;
    return MemoryEnv::newWritableFile(path, file);
  }
  int saves = 0;
};

}  // namespace sobesednik::testing
