// The Env of a POSIX system: descriptors, errno and struct stat end here.
// Every call that a signal may interrupt is repeated, and reads and writes
// go on until they are whole, so no caller ever sees EINTR or a short count.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "env.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

// Maps an errno value to a Status code, and any value not listed becomes kIoError. A full quota
// reads as a full disk, and EWOULDBLOCK, which flock with LOCK_NB sets for a lock held elsewhere,
// becomes kBusy.
Code codeOf(int error) {
  switch (error) {
    case ENOENT:
      return Code::kNotFound;
    case ENOTDIR:
      return Code::kNotAFolder;
    case EISDIR:
      return Code::kNotAFile;
    case EACCES:
    case EPERM:
      return Code::kPermissionDenied;
    case EEXIST:
      return Code::kAlreadyExists;
    case ENOTEMPTY:
      return Code::kNotEmpty;
    case ENOSPC:
    case EDQUOT:
      return Code::kNoSpace;
    case ENOMEM:
      return Code::kNoMemory;
    case EWOULDBLOCK:
      return Code::kBusy;
    case EINVAL:
      return Code::kInvalidArgument;
    default:
      return Code::kIoError;
  }
}

// The failure of a call about `path` that set errno to `error`.
Status posixError(const std::string& path, int error) {
  // The message is the system's text for `error`, with the failed path kept beside it.
  return Status::failure(codeOf(error), path, std::generic_category().message(error));
}

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileInfo infoOf(const struct stat& st) {
  FileInfo info;
  // Anything but a regular file, a folder or a symbolic link, such as a pipe or a device, keeps
  // FileInfo's default kind.
  if (S_ISREG(st.st_mode)) {
    info.kind = FileInfo::Kind::kFile;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = FileInfo::Kind::kFolder;
  } else if (S_ISLNK(st.st_mode)) {
    info.kind = FileInfo::Kind::kSymbolicLink;
  }
  info.size = static_cast<std::uint64_t>(st.st_size);
  // Any write bit in the mode counts, whoever owns the file; whether this process may write is
  // canWrite's question.
  info.writable = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // Keeps the permission bits with setuid, setgid and sticky, plus the owner and group, so that
  // copyAccessFrom can give them to a replacement file.
  info.access = {static_cast<std::uint32_t>(st.st_mode & 07777),
                 static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint32_t>(st.st_gid)};
  // Device and inode tell which file this is; size, modification time and change time together
  // show whether it changed.
  info.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   info.size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  return info;
}

// fstat of the open descriptor `fd` of `path`.
Status describeOpen(int fd, const std::string& path, FileInfo* info) {
  struct stat st {};
  // fstat describes the file the descriptor holds, even after its path was renamed or removed.
  if (::fstat(fd, &st) != 0) return posixError(path, errno);
  *info = infoOf(st);
  return {};
}

int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  // Only EINTR repeats the open; O_CLOEXEC keeps every descriptor out of programs this process
  // executes.
  while ((fd = ::open(path.c_str(), flags | O_CLOEXEC, mode)) < 0 && errno == EINTR) {
  }
  return fd;
}

class PosixReadableFile : public ReadableFile {
 public:
  PosixReadableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadableFile() override { ::close(fd_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  // Loops until `size` bytes are read or the file ends, so a short read of the system never
  // reaches the caller; a failure drops any bytes read so far and reports 0.
  Status read(char* buffer, std::size_t size, std::size_t* got) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd_, buffer + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *got = 0;
        return posixError(path_, errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    *got = done;
    return {};
  }

  Status info(FileInfo* info) override { return describeOpen(fd_, path_, info); }

 private:
  int fd_;
  std::string path_;
};

class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  Status append(std::string_view data) override {
    while (!data.empty()) {
      const ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return posixError(path_, errno);
      // A write that takes nothing would loop forever, so it is reported as an I/O error.
      if (n == 0) return posixError(path_, EIO);
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }

  Status copyAccessFrom(const FileInfo& old) override {
    if (::fchmod(fd_, static_cast<mode_t>(old.access.permissions & 07777)) != 0)
      return posixError(path_, errno);
    // Only root may give a file away; for anyone else the file stays theirs.
    if (::geteuid() == 0) (void)::fchown(fd_, old.access.owner, old.access.group);
    return {};
  }

  Status sync() override {
    int rc;
    while ((rc = ::fsync(fd_)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? Status() : posixError(path_, errno);
  }

  Status info(FileInfo* info) override { return describeOpen(fd_, path_, info); }

  Status close() override {
    // fd_ is cleared before the system close, so even a failed close leaves nothing for the
    // destructor to close again.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? Status() : posixError(path_, errno);
  }

 private:
  int fd_;
  std::string path_;
};

// flock(2) on a descriptor of the folder itself: closing it frees the lock.
class PosixFolderLock : public FolderLock {
 public:
  explicit PosixFolderLock(int fd) : fd_(fd) {}
  ~PosixFolderLock() override { ::close(fd_); }
  PosixFolderLock(const PosixFolderLock&) = delete;
  PosixFolderLock& operator=(const PosixFolderLock&) = delete;

 private:
  int fd_;
};

class PosixEnv : public Env {
 public:
  // The open never blocks: a named pipe would wait for a writer, a device
  // for its line. Such a file opens as what it is, for the caller to see
  // that it is no regular file; a regular file is read as usual.
  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    // O_NONBLOCK keeps a pipe or device from stalling the open; for a regular file it is turned
    // off again, so reads wait as usual. When fstat fails, the descriptor stays non-blocking.
    const int fd = openRetrying(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return posixError(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    *file = std::make_unique<PosixReadableFile>(fd, path);
    return {};
  }

  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    // O_EXCL makes a taken name fail with EEXIST (kAlreadyExists) rather than open the old file;
    // the 0666 mode is cut by the process umask.
    const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return posixError(path, errno);
    *file = std::make_unique<PosixWritableFile>(fd, path);
    return {};
  }

  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    // Without O_CREAT a missing file fails with ENOENT; truncating keeps the same inode, so the
    // identity, permissions and owner stay.
    const int fd = openRetrying(path, O_WRONLY | O_TRUNC);
    if (fd < 0) return posixError(path, errno);
    *file = std::make_unique<PosixWritableFile>(fd, path);
    return {};
  }

  Status fileInfo(const std::string& path, FileInfo* info) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return posixError(path, errno);
    *info = infoOf(st);
    return {};
  }

  Status linkInfo(const std::string& path, FileInfo* info) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return posixError(path, errno);
    *info = infoOf(st);
    return {};
  }

  // access(2) checks with the real user and group ids, not the effective ones.
  bool canWrite(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }

  Status rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return posixError(from, errno);
    return {};
  }

  Status deleteFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return posixError(path, errno);
    return {};
  }

  Status makeFolder(const std::string& path, FolderAccess access) override {
    const mode_t mode = access == FolderAccess::kOwnerOnly ? 0700 : 0777;
    if (::mkdir(path.c_str(), mode) != 0) return posixError(path, errno);
    return {};
  }

  Status deleteFolder(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0) return posixError(path, errno);
    return {};
  }

  Status syncFolder(const std::string& path) override {
    const int fd = openRetrying(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return posixError(path, errno);
    // errno goes into the status before the folder is closed, so the close cannot overwrite the
    // error of fsync.
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    // Some file systems cannot flush a folder: nothing is lost there.
    Status status = rc == 0 || errno == EINVAL ? Status() : posixError(path, errno);
    ::close(fd);
    return status;
  }

  Status listFolder(const std::string& path, std::vector<std::string>* names) override {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) return posixError(path, errno);
    names->clear();
    // readdir returns null both at the end and on a failure, and errno, zeroed here, tells the two
    // apart. `names` is cleared only once the folder has opened.
    errno = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names->emplace_back(entry->d_name);
    }
    return errno == 0 ? Status() : posixError(path, errno);
  }

  Status realPath(const std::string& path, std::string* resolved) override {
    // realpath with a null buffer allocates its result, which the unique_ptr frees with std::free.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
    if (!real) return posixError(path, errno);
    *resolved = real.get();
    return {};
  }

  Status lockFolder(const std::string& path, LockWait wait,
                    std::unique_ptr<FolderLock>* lock) override {
    const int fd = openRetrying(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return posixError(path, errno);
    // flock locks the open descriptor of the folder, so two locks taken in one process exclude
    // each other as two processes would; LOCK_NB makes a held lock fail with EWOULDBLOCK, which
    // codeOf turns into kBusy.
    const int operation = wait == LockWait::kTry ? LOCK_EX | LOCK_NB : LOCK_EX;
    int rc;
    while ((rc = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
      // On failure the descriptor is closed, so neither a lock nor a descriptor stays behind.
      const Status status = posixError(path, errno);
      ::close(fd);
      return status;
    }
    *lock = std::make_unique<PosixFolderLock>(fd);
    return {};
  }

  ProcessId processId() override { return ::getpid(); }

  bool processEnded(ProcessId id) override {
    // Signal 0 sends nothing and only checks that the process exists; only ESRCH counts as ended,
    // so a process this one may not signal (EPERM) is taken as still running.
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
  }

  std::int64_t now() override {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
  }

  LocalTime localTime() override {
    const ::time_t seconds = ::time(nullptr);
    ::tm local{};
    ::localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0; tm_wday counts Sunday as 0, which is mapped to
    // 7, so Monday is 1 and Sunday is 7.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday,        local.tm_wday == 0 ? 7 : local.tm_wday,
                     local.tm_hour,        local.tm_min};
  }

  std::chrono::steady_clock::time_point monotonicNow() override {
    return std::chrono::steady_clock::now();
  }

  void sleepFor(std::chrono::milliseconds duration) override {
    std::this_thread::sleep_for(duration);
  }
};

}  // namespace

Env& defaultEnv() {
  // Built on the first call and shared by every caller for the life of the process.
  static PosixEnv env;
  return env;
}

}  // namespace sobesednik
