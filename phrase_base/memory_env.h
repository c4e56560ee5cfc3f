// MemoryEnv: a whole file tree in memory, for tests of the engine and the
// window where the disk adds nothing. Files and folders, permissions (one
// owner, so only the owner bits count unless the env is privileged),
// descriptors that keep a renamed or removed file readable, and flock locks
// held per descriptor. No symbolic links. Safe to use from several threads.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "env.h"

namespace sobesednik {

class MemoryEnv : public Env {
 public:
  // A tree that holds only the folder "/".
  MemoryEnv();
  ~MemoryEnv() override;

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
  pid_t processId() override { return 4242; }
  bool processEnded(pid_t pid) override { return pid != processId(); }
  bool privileged() override { return false; }
  timespec now() override;
  // Time stands still but for the waits, which pass at once.
  std::chrono::steady_clock::time_point monotonicNow() override;
  void sleepFor(std::chrono::milliseconds duration) override;
  // The time that waits have passed so far.
  std::chrono::milliseconds waited() const;

  // Helpers for tests, outside the seam.
  // Makes the folder `path` and every missing folder above it.
  void makeFolders(const std::string& path);
  // Creates or replaces the file `path` (its folder must exist).
  void writeFile(const std::string& path, std::string_view bytes);
  // The bytes of the file `path`; "" when there is none.
  std::string readFile(const std::string& path) const;
  bool exists(const std::string& path) const;
  void setMode(const std::string& path, mode_t mode);
  // Removes the empty folder `path`.
  void removeFolder(const std::string& path);
  // Number of descriptors open now.
  std::size_t openDescriptors() const;

 private:
  struct Node;
  struct Open;
  std::shared_ptr<Node> find(const std::string& path) const;
  std::shared_ptr<Node> parentOf(const std::string& path) const;
  // Whether the folder `folder` (a normalized path) holds any entry.
  bool hasEntries(const std::string& folder) const;
  void touch(Node& node);
  void fill(const Node& node, struct stat* st) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Node>> nodes_;  // by normalized absolute path
  std::map<int, std::unique_ptr<Open>> open_;
  int nextFd_ = 3;
  ino_t nextInode_ = 1;
  long long clock_ = 0;  // advances with every change, for file times
  std::chrono::milliseconds waited_{0};
};

}  // namespace sobesednik
