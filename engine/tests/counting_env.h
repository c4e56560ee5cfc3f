// An in-memory file tree that counts the loads and saves of one file and can
// make a chosen save of it fail.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "memory_env.h"

namespace sobesednik::testing {

class CountingEnv : public MemoryEnv {
 public:
  explicit CountingEnv(std::string fileName) : fileName_(std::move(fileName)) {}

  int open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) == O_RDONLY && path.ends_with("/" + fileName_)) ++loads;
    // A save writes a temporary file beside the target and renames it.
    if ((flags & O_CREAT) && path.find("/." + fileName_ + ".") != std::string::npos) {
      ++saves;
      if (saves == failingSave) {
        errno = ENOSPC;
        return -1;
      }
    }
    return MemoryEnv::open(path, flags, mode);
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    ++reads;
    return MemoryEnv::read(fd, buffer, size);
  }

  int loads = 0;        // opens for reading
  int saves = 0;        // saves begun
  int reads = 0;        // read calls of any file
  int failingSave = 0;  // the save (from 1) that cannot create its file; 0 for none

 private:
  std::string fileName_;
};

}  // namespace sobesednik::testing
