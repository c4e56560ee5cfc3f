/*
 * Reads a whole file into a buffer that is kept between loads, doubling it while each read fills
 * all the space it is offered; releaseLarge frees the buffer only when allocate mapped it on its
 * own.
 */
#include "file_bytes.h"

#include <algorithm>
#include <new>

namespace sobesednik {

Status FileBytes::readAll(ReadableFile& file, std::size_t sizeHint) {
  size_ = 0;
  try {
    // One byte past the hint lets the end show in a single read: with hint 100 the capacity is
    // 101, and a 100-byte file gives got 100 < 101.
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
