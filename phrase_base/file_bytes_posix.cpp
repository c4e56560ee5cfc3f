// The memory of FileBytes on a POSIX system: malloc, and anonymous mappings
// advised for huge pages for the largest files.
#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "file_bytes.h"

namespace sobesednik {

void ReleaseFileBytes::operator()(char* bytes) const {
  if (mapped != 0) {
    ::munmap(bytes, mapped);
  } else {
    std::free(bytes);
  }
}

// Uninitialized memory for `size` bytes of a file. Up to tens of megabytes
// it comes from malloc, which keeps freed buffers for the next load. A larger
// buffer, which malloc would map afresh for every load anyway, is mapped on
// its own and advised for huge pages where the system offers them on request,
// so that reading a file of hundreds of megabytes does not fault in each of
// its 4 KB pages on its own. Throws std::bad_alloc.
FileBytes::Bytes FileBytes::allocate(std::size_t size) {
  constexpr std::size_t kMappedFrom = std::size_t{32} << 20;  // glibc's largest mmap threshold
  if (size < kMappedFrom) {
    Bytes bytes(static_cast<char*>(std::malloc(size)));
    if (!bytes) throw std::bad_alloc();
    return bytes;
  }
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  ::madvise(mapped, size, MADV_HUGEPAGE);  // only advice: failure changes nothing
  return Bytes(static_cast<char*>(mapped), ReleaseFileBytes{size});
}

}  // namespace sobesednik
