// An in-memory file tree that counts the saves begun: the new files made.
#pragma once

#include <fcntl.h>

#include <string>

#include "memory_env.h"

namespace sobesednik::testing {

class SaveCountingEnv : public MemoryEnv {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    if (flags & O_CREAT) ++saves;
    return MemoryEnv::open(path, flags, mode);
  }
  int saves = 0;
};

}  // namespace sobesednik::testing
