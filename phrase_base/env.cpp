#include "env.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace sobesednik {

int PosixEnv::open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t PosixEnv::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t PosixEnv::write(int fd, const void* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}

int PosixEnv::fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}

int PosixEnv::fsync(int fd) {
  return ::fsync(fd);
}

int PosixEnv::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixEnv::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int PosixEnv::flock(int fd, int operation) {
  return ::flock(fd, operation);
}

int PosixEnv::close(int fd) {
  return ::close(fd);
}

int PosixEnv::stat(const std::string& path, struct stat* st) {
  return ::stat(path.c_str(), st);
}

int PosixEnv::lstat(const std::string& path, struct stat* st) {
  return ::lstat(path.c_str(), st);
}

int PosixEnv::access(const std::string& path, int mode) {
  return ::access(path.c_str(), mode);
}

int PosixEnv::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

int PosixEnv::unlink(const std::string& path) {
  return ::unlink(path.c_str());
}

int PosixEnv::mkdir(const std::string& path, mode_t mode) {
  return ::mkdir(path.c_str(), mode);
}

int PosixEnv::rmdir(const std::string& path) {
  return ::rmdir(path.c_str());
}

int PosixEnv::listFolder(const std::string& path, std::vector<std::string>& names) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
  if (!folder) return -1;
  names.clear();
  errno = 0;
  while (const dirent* entry = ::readdir(folder.get())) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  return errno == 0 ? 0 : -1;
}

int PosixEnv::realPath(const std::string& path, std::string& resolved) {
  std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
  if (!real) return -1;
  resolved = real.get();
  return 0;
}

pid_t PosixEnv::processId() {
  return ::getpid();
}

bool PosixEnv::processEnded(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool PosixEnv::privileged() {
  return ::geteuid() == 0;
}

timespec PosixEnv::now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

std::chrono::steady_clock::time_point PosixEnv::monotonicNow() {
  return std::chrono::steady_clock::now();
}

void PosixEnv::sleepFor(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

Env& defaultEnv() {
  static PosixEnv env;
  return env;
}

}  // namespace sobesednik
