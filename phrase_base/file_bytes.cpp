#include "file_bytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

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

Status FileBytes::readAll(ReadableFile& file, std::size_t sizeHint) {
  size_ = 0;
  try {
    if (!data_ || capacity_ < sizeHint + 1) {
      data_.reset();
      capacity_ = sizeHint + 1;
      data_ = allocate(capacity_);
    }
    for (;;) {
      if (size_ == capacity_) {
        Bytes larger = allocate(capacity_ * 2);
        std::copy_n(data_.get(), size_, larger.get());
        data_ = std::move(larger);
        capacity_ *= 2;
      }
      const std::size_t wanted = capacity_ - size_;
      std::size_t got = 0;
      Status status = file.read(data_.get() + size_, wanted, &got);
      if (!status.ok()) return status;
      size_ += got;
      if (got < wanted) return {};  // the end of the file
    }
  } catch (const std::bad_alloc&) {
    data_.reset();
    capacity_ = size_ = 0;
    return Status::failure(Status::Code::kNoMemory, "", "out of memory");
  }
}

void FileBytes::releaseLarge() {
  if (data_ && data_.get_deleter().mapped != 0) {
    data_.reset();
    capacity_ = size_ = 0;
  }
}

}  // namespace sobesednik
