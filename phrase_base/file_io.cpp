/*
 * Forwards each FileIo operation to the POSIX call of its name, and rename to std::rename, so
 * results and errno are theirs; defaultFileIo hands out one instance for the process.
 */
#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sobesednik {

int FileIo::open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t FileIo::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t FileIo::write(int fd, const void* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}

int FileIo::fsync(int fd) {
  return ::fsync(fd);
}

int FileIo::close(int fd) {
  return ::close(fd);
}

int FileIo::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

// A function-local static, built on first use.
FileIo& defaultFileIo() {
  static FileIo io;
  return io;
}

}  // namespace sobesednik
