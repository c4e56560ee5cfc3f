#include "base_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>

#include "base_file_error.h"
#include "base_names.h"
#include "plain_text.h"
#include "rtf_reader.h"
#include "rtf_writer.h"

namespace sobesednik {
namespace {

using Kind = BaseFileError::Kind;

// Closes a descriptor on every path out of a scope.
class FdGuard {
 public:
  FdGuard(FileIo& io, int fd) : io_(io), fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) io_.close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;

  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return io_.close(fd) == 0;
  }

 private:
  FileIo& io_;
  int fd_;
};

// The whole content of an open file, read without first zero-filling the
// buffer, since Base files can be hundreds of megabytes.
class FileBytes {
 public:
  std::string_view view() const { return {data_.get(), size_}; }

  static FileBytes readAll(FileIo& io, int fd, std::string_view name) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw BaseFileError(Kind::kLoadStream, name);
    FileBytes bytes;
    try {
      std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
      bytes.data_.reset(new char[capacity]);
      for (;;) {
        if (bytes.size_ == capacity) {
          capacity *= 2;
          std::unique_ptr<char[]> larger(new char[capacity]);
          std::copy_n(bytes.data_.get(), bytes.size_, larger.get());
          bytes.data_ = std::move(larger);
        }
        ssize_t got = io.read(fd, bytes.data_.get() + bytes.size_, capacity - bytes.size_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw BaseFileError(Kind::kLoadStream, name);
        if (got == 0) break;
        bytes.size_ += static_cast<std::size_t>(got);
      }
    } catch (const std::bad_alloc&) {
      throw BaseFileError(Kind::kLoadStream, name);
    }
    return bytes;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

bool writeAll(FileIo& io, int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t done = io.write(fd, data.data(), data.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// The file that a save replaces: the resolved name, or the file that a
// symbolic link there finally points to.
std::filesystem::path saveTarget(std::string_view name) {
  std::filesystem::path path = resolveBaseName(name);
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return target;
  }
  return path;
}

std::string temporaryNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path folder = target.parent_path();
  std::string file = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                     std::to_string(counter++) + ".tmp";
  return (folder / file).string();
}

}  // namespace

std::vector<std::string> decodeBaseFile(std::string_view content) {
  return isRtf(content) ? readRtfLines(content) : splitPlainText(content);
}

std::vector<std::string> loadBaseFile(std::string_view name, FileIo& io) {
  const std::string path = resolveBaseName(name).string();
  FdGuard fd(io, io.open(path, O_RDONLY | O_CLOEXEC, 0));
  if (fd.get() < 0) throw BaseFileError(Kind::kCannotOpen, name);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    throw BaseFileError(Kind::kCannotOpen, name);
  FileBytes content = FileBytes::readAll(io, fd.get(), name);
  try {
    return decodeBaseFile(content.view());
  } catch (const std::bad_alloc&) {
    throw BaseFileError(Kind::kLoadStream, name);
  }
}

void saveBaseFile(std::string_view name, const std::vector<std::string>& lines, FileIo& io) {
  const std::filesystem::path target = saveTarget(name);
  const std::string targetPath = target.string();

  // A file that exists must be a regular file that may be written.
  struct stat old {};
  const bool exists = ::stat(targetPath.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(targetPath.c_str(), W_OK) != 0)
      throw BaseFileError(Kind::kCannotCreate, name);
  }

  const std::string temporary = temporaryNameFor(target);
  FdGuard fd(io, io.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) throw BaseFileError(Kind::kCannotCreate, name);

  bool written = false;
  try {
    written =
        writeRtfLines(lines, [&](std::string_view piece) { return writeAll(io, fd.get(), piece); });
  } catch (const std::bad_alloc&) {
  }
  if (written && exists) {
    written = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    if (::geteuid() == 0) (void)::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  written = written && io.fsync(fd.get()) == 0;
  written = fd.close() && written;
  written = written && io.rename(temporary, targetPath) == 0;
  if (!written) {
    ::unlink(temporary.c_str());
    throw BaseFileError(Kind::kSaveStream, name);
  }

  // Make the rename itself durable.
  std::string folder = target.parent_path().string();
  int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace sobesednik
