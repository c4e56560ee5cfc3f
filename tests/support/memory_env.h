// MemoryEnv: a whole file tree in memory, for tests of the engine and the
// window where the disk adds nothing. Files and folders, permissions (one
// owner, so only the owner's bits count), open files that keep a renamed or
// removed file readable, and folder locks held per lock object. No symbolic
// links. Its clock stands still but for the waits, which pass at once. Safe
// to use from several threads; the objects it hands out must not outlive it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "env.h"

namespace sobesednik {

class MemoryEnv : public Env {
 public:
  // A tree that holds only the folder "/".
  MemoryEnv();
  ~MemoryEnv() override;

  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override;
  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override;
  Status fileInfo(const std::string& path, FileInfo* info) override;
  Status linkInfo(const std::string& path, FileInfo* info) override;
  bool canWrite(const std::string& path) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status deleteFile(const std::string& path) override;
  // kShared makes a folder of mode 0755 (as under the usual umask), kOwnerOnly one of 0700.
  Status makeFolder(const std::string& path, FolderAccess access) override;
  Status deleteFolder(const std::string& path) override;
  Status syncFolder(const std::string& path) override;
  Status listFolder(const std::string& path, std::vector<std::string>* names) override;
  Status realPath(const std::string& path, std::string* resolved) override;
  // A lock held by another lock object fails with kBusy under kTry; under
  // kWait it fails too (kIoError), since one thread would wait for itself,
  // and the folder stays unlocked.
  Status lockFolder(const std::string& path, LockWait wait,
                    std::unique_ptr<FolderLock>* lock) override;
  // Every process but this one counts as ended.
  ProcessId processId() override { return 4242; }
  bool processEnded(ProcessId id) override { return id != processId(); }
  // Far later than every file time, so no file counts as written just now.
  std::int64_t now() override;
  // The local time that setLocalTime set; Thursday 17 December 2026, 22:05
  // before any.
  LocalTime localTime() override;
  void setLocalTime(const LocalTime& time);
  // Time stands still but for the waits, which pass at once.
  std::chrono::steady_clock::time_point monotonicNow() override;
  void sleepFor(std::chrono::milliseconds duration) override;
  // The time that waits have passed so far.
  std::chrono::milliseconds waited() const;

  // Helpers for tests, outside the seam; none checks permissions.
  // Makes the folder `path` and every missing folder above it.
  void makeFolders(const std::string& path);
  // Creates or replaces the file `path` (its folder must exist).
  void writeFile(const std::string& path, std::string_view bytes);
  // The bytes of the file `path`; "" when there is none.
  std::string readFile(const std::string& path) const;
  bool exists(const std::string& path) const;
  // Sets the permission bits (as chmod takes them) of `path`, if it exists.
  void setMode(const std::string& path, unsigned mode);
  // Removes the empty folder `path`.
  void removeFolder(const std::string& path);
  // The number of files and folder locks open now.
  std::size_t openFiles() const;

 private:
  struct Node;
  class MemoryReadableFile;
  class MemoryWritableFile;
  class MemoryFolderLock;

  std::shared_ptr<Node> find(const std::string& path) const;
  std::shared_ptr<Node> parentOf(const std::string& path) const;
  // Whether the folder `folder` (a normalized path) holds any entry.
  bool hasEntries(const std::string& folder) const;
  std::shared_ptr<Node> newNode(bool folder, unsigned mode);
  static FileInfo infoOf(const Node& node);
  void touch(Node& node);
  Status describe(const std::string& path, FileInfo* info);
  void closed();

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Node>> nodes_;  // by normalized absolute path
  std::size_t openFiles_ = 0;
  std::uint64_t nextInode_ = 1;
  std::int64_t clock_ = 0;  // advances with every change, for file times
  std::chrono::milliseconds waited_{0};
  LocalTime localTime_ = localTimeOf(2026, 12, 17, 22, 5);
};

}  // namespace sobesednik
