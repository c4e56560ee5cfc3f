// The memory of FileBytes on Windows: malloc, and pages of their own from
// VirtualAlloc for the largest files, given back whole when released.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "file_bytes.h"

namespace sobesednik {

void ReleaseFileBytes::operator()(char* bytes) const {
  if (mapped != 0) {
    ::VirtualFree(bytes, 0, MEM_RELEASE);
  } else {
    std::free(bytes);
  }
}

// Uninitialized memory for `size` bytes of a file: from malloc up to tens of
// megabytes, above that committed pages of its own. Throws std::bad_alloc.
FileBytes::Bytes FileBytes::allocate(std::size_t size) {
  constexpr std::size_t kMappedFrom = std::size_t{32} << 20;
  if (size < kMappedFrom) {
    Bytes bytes(static_cast<char*>(std::malloc(size)));
    if (!bytes) throw std::bad_alloc();
    return bytes;
  }
  void* pages = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (pages == nullptr) throw std::bad_alloc();
  return Bytes(static_cast<char*>(pages), ReleaseFileBytes{size});
}

}  // namespace sobesednik
