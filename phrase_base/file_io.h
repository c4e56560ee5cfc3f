// The file operations through which Base files are read and written. The
// default forwards to POSIX; tests override single operations to make them
// fail (a full disk, a failing read, a rename that does not happen).
#pragma once

#include <sys/types.h>

#include <string>

namespace sobesednik {

class FileIo {
 public:
  virtual ~FileIo() = default;

  // Each behaves as the POSIX call of the same name: -1 and errno on failure.
  virtual int open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t read(int fd, void* buffer, std::size_t size);
  virtual ssize_t write(int fd, const void* buffer, std::size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
};

// The process's POSIX file operations.
FileIo& defaultFileIo();

}  // namespace sobesednik
