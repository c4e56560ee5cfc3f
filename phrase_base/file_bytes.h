// The whole content of an open file, read through a ReadableFile without first
// zero-filling the buffer, since Base files can be hundreds of megabytes.
// One object serves load after load: a buffer of up to tens of megabytes is
// kept for the next read, so its pages are not faulted in anew every time;
// a larger one is given back by release().
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "env.h"

namespace sobesednik {

// Frees memory of FileBytes: pages of their own, `mapped` bytes of them
// (file_bytes_posix.cpp, file_bytes_windows.cpp), or memory from malloc when
// `mapped` is 0.
struct ReleaseFileBytes {
  std::size_t mapped = 0;
  void operator()(char* bytes) const;
};

class FileBytes {
 public:
  FileBytes() = default;

  // Reads `file` from its current position to its end; `sizeHint` is the
  // size that its info gave, the buffer grows past it when the file grew.
  // Returns the read's failure, or kNoMemory when memory runs out; what was
  // read before is then gone.
  Status readAll(ReadableFile& file, std::size_t sizeHint);

  std::string_view view() const { return {data_.get(), size_}; }

  // Gives back a buffer too large to keep between loads.
  void releaseLarge();

 private:
  using Bytes = std::unique_ptr<char[], ReleaseFileBytes>;
  static Bytes allocate(std::size_t size);

  Bytes data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace sobesednik
