#include "base_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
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

// Releases memory from allocateBytes().
struct ReleaseBytes {
  std::size_t mapped = 0;  // the size of the mapping; 0 for memory from malloc
  void operator()(char* bytes) const {
    if (mapped != 0) {
      ::munmap(bytes, mapped);
    } else {
      std::free(bytes);
    }
  }
};
using Bytes = std::unique_ptr<char[], ReleaseBytes>;

// Uninitialized memory for `size` bytes of a file. Up to tens of megabytes
// it comes from malloc, which keeps freed buffers for the next load. A larger
// buffer, which malloc would map afresh for every load anyway, is mapped on
// its own and advised for huge pages where the system offers them on request,
// so that reading a file of hundreds of megabytes does not fault in each of
// its 4 KB pages on its own. Throws std::bad_alloc.
Bytes allocateBytes(std::size_t size) {
  constexpr std::size_t kMappedFrom = std::size_t{32} << 20;  // glibc's largest mmap threshold
  if (size < kMappedFrom) {
    Bytes bytes(static_cast<char*>(std::malloc(size)));
    if (!bytes) throw std::bad_alloc();
    return bytes;
  }
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  ::madvise(mapped, size, MADV_HUGEPAGE);  // only advice: failure changes nothing
  return Bytes(static_cast<char*>(mapped), ReleaseBytes{size});
}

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
      bytes.data_ = allocateBytes(capacity);
      for (;;) {
        if (bytes.size_ == capacity) {
          capacity *= 2;
          Bytes larger = allocateBytes(capacity);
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
  Bytes data_;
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

// Temporary files of a save of the file `name` are named
// ".<name>.<process id>.<number>.tmp"; this is their name up to the process id.
std::string temporaryPrefix(std::string_view name) {
  std::string prefix;
  prefix.reserve(name.size() + 2);
  prefix += '.';
  prefix += name;
  prefix += '.';
  return prefix;
}

std::string temporaryNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string file = temporaryPrefix(target.filename().string());
  file += std::to_string(::getpid());
  file += '.';
  file += std::to_string(counter++);
  file += ".tmp";
  return (target.parent_path() / file).string();
}

// A new temporary file beside `target`, its name in `temporary`. A name that
// is taken (a save of an earlier process with the same process id was cut
// off) gives way to the next. -1 and errno on failure.
int createTemporary(FileIo& io, const std::filesystem::path& target, std::string& temporary) {
  constexpr int kNamesTried = 100;
  for (int tried = 1;; ++tried) {
    temporary = temporaryNameFor(target);
    int fd = io.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || tried == kNamesTried) return fd;
  }
}

// The process id in the name of a temporary file of a save of `target`
// (".Words.Dat.<pid>.<n>.tmp"), or 0 when `name` is none.
pid_t saverOfTemporary(std::string_view name, std::string_view target) {
  const std::string prefix = temporaryPrefix(target);
  if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
  name.remove_prefix(prefix.size());
  name.remove_suffix(4);
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size() || dot > 9) return 0;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(name.substr(0, dot)) || !digits(name.substr(dot + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

// Removes the temporary files that saves of `target` left when their process
// was killed: those whose process no longer runs. A temporary file of a
// running process, this one included, may be in use and stays.
void removeDeadTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string name = target.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const pid_t saver = saverOfTemporary(it->path().filename().string(), name);
    if (saver > 0 && saver != ::getpid() && ::kill(saver, 0) != 0 && errno == ESRCH)
      ::unlink(it->path().c_str());
  }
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

  std::string temporary;
  FdGuard fd(io, createTemporary(io, target, temporary));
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
  removeDeadTemporaries(target);
}

}  // namespace sobesednik
