// Env: every operating-system call that loading, saving and locking the Base
// folder make, behind one seam. PosixEnv forwards each call to the system;
// a test derives from it and overrides one call to inject a fault, or uses
// MemoryEnv (memory_env.h), which keeps a whole file tree in memory.
//
// The calls keep the shape of their POSIX namesakes: paths are absolute, a
// failure returns -1 (or false) and sets errno.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace sobesednik {

class Env {
 public:
  virtual ~Env() = default;

  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t write(int fd, const void* buffer, std::size_t size) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int fsync(int fd) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  // flock(2): an advisory lock held by the open descriptor.
  virtual int flock(int fd, int operation) = 0;
  virtual int close(int fd) = 0;

  // stat follows symbolic links, lstat does not.
  virtual int stat(const std::string& path, struct stat* st) = 0;
  virtual int lstat(const std::string& path, struct stat* st) = 0;
  virtual int access(const std::string& path, int mode) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  // Removes the empty folder `path`.
  virtual int rmdir(const std::string& path) = 0;
  // The names of the entries of the folder `path`, without "." and "..".
  virtual int listFolder(const std::string& path, std::vector<std::string>& names) = 0;
  // The path that `path` names with every symbolic link followed (realpath).
  virtual int realPath(const std::string& path, std::string& resolved) = 0;

  // This process's id, and whether the process `pid` is known to have ended.
  virtual pid_t processId() = 0;
  virtual bool processEnded(pid_t pid) = 0;
  // Whether this process may write files whatever their permissions (root).
  virtual bool privileged() = 0;
  // The time of day that file times are taken from.
  virtual timespec now() = 0;
  // A clock that only moves forward, and a wait of about `duration`, for
  // the attempts to take a lock that another program holds.
  virtual std::chrono::steady_clock::time_point monotonicNow() = 0;
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The calls of the operating system.
class PosixEnv : public Env {
 public:
  int open(const std::string& path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* buffer, std::size_t size) override;
  int fstat(int fd, struct stat* st) override;
  int fsync(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int flock(int fd, int operation) override;
  int close(int fd) override;
  int stat(const std::string& path, struct stat* st) override;
  int lstat(const std::string& path, struct stat* st) override;
  int access(const std::string& path, int mode) override;
  int rename(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int rmdir(const std::string& path) override;
  int listFolder(const std::string& path, std::vector<std::string>& names) override;
  int realPath(const std::string& path, std::string& resolved) override;
  pid_t processId() override;
  bool processEnded(pid_t pid) override;
  bool privileged() override;
  timespec now() override;
  std::chrono::steady_clock::time_point monotonicNow() override;
  void sleepFor(std::chrono::milliseconds duration) override;
};

// Forwards every call to another Env, so that a test derived from it
// overrides just the calls it changes, whatever Env it wraps.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}
  Env& target() const { return target_; }

  int open(const std::string& path, int flags, mode_t mode) override {
    return target_.open(path, flags, mode);
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    return target_.read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* buffer, std::size_t size) override {
    return target_.write(fd, buffer, size);
  }
  int fstat(int fd, struct stat* st) override { return target_.fstat(fd, st); }
  int fsync(int fd) override { return target_.fsync(fd); }
  int fchmod(int fd, mode_t mode) override { return target_.fchmod(fd, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return target_.fchown(fd, owner, group); }
  int flock(int fd, int operation) override { return target_.flock(fd, operation); }
  int close(int fd) override { return target_.close(fd); }
  int stat(const std::string& path, struct stat* st) override { return target_.stat(path, st); }
  int lstat(const std::string& path, struct stat* st) override { return target_.lstat(path, st); }
  int access(const std::string& path, int mode) override { return target_.access(path, mode); }
  int rename(const std::string& from, const std::string& to) override {
    return target_.rename(from, to);
  }
  int unlink(const std::string& path) override { return target_.unlink(path); }
  int mkdir(const std::string& path, mode_t mode) override { return target_.mkdir(path, mode); }
  int rmdir(const std::string& path) override { return target_.rmdir(path); }
  int listFolder(const std::string& path, std::vector<std::string>& names) override {
    return target_.listFolder(path, names);
  }
  int realPath(const std::string& path, std::string& resolved) override {
    return target_.realPath(path, resolved);
  }
  pid_t processId() override { return target_.processId(); }
  bool processEnded(pid_t pid) override { return target_.processEnded(pid); }
  bool privileged() override { return target_.privileged(); }
  timespec now() override { return target_.now(); }
  std::chrono::steady_clock::time_point monotonicNow() override { return target_.monotonicNow(); }
  void sleepFor(std::chrono::milliseconds duration) override { target_.sleepFor(duration); }

 private:
  Env& target_;
};

// The one PosixEnv of the process.
Env& defaultEnv();

}  // namespace sobesednik
