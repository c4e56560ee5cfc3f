// Env: every operating-system call that loading, saving and locking the Base
// folder and making the per-user base make, behind one seam. Open files and
// folder locks are objects that close or unlock when destroyed; every call
// returns a Status (status.h) in place of a system error number:
//
//   std::unique_ptr<WritableFile> file;
//   Status s = env.newWritableFile(path, &file);
//   if (s.ok()) s = file->append(bytes);
//   if (s.ok()) s = file->sync();
//   if (s.ok()) s = file->close();
//
// defaultEnv() is the operating system's (env_posix.cpp, env_windows.cpp).
// A test derives from EnvWrapper and overrides one call to inject a fault,
// wrapping the file objects it hands out when the fault lies in them; the
// test support holds MemoryEnv, a whole file tree in memory. Paths are
// absolute, UTF-8 and "/" separated (on Windows from a drive, "C:/..."; see
// paths.h); interrupted calls, short reads and short writes never reach a
// caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_info.h"
#include "status.h"

namespace sobesednik {

using ProcessId = std::int64_t;

// A moment on the local clock, as a calendar shows it.
struct LocalTime {
  int year = 1970;
  int month = 1;    // 1 (January) to 12
  int day = 1;      // 1 to 31
  int weekday = 4;  // 1 (Monday) to 7 (Sunday)
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59

  bool operator==(const LocalTime&) const = default;
};

// The local time of the calendar day `year`-`month`-`day` at `hour`:`minute`,
// its weekday worked out from the date (proleptic Gregorian calendar).
// Example: localTimeOf(2024, 2, 29, 0, 0).weekday == 4 (a Thursday).
LocalTime localTimeOf(int year, int month, int day, int hour, int minute);

// A file open for reading, from its start. Destroying it closes it; it keeps
// the file readable while it lives, even when the file is renamed or removed.
// How long a replace waits on Windows for a file that another program holds
// open (Env::rename).
inline constexpr std::chrono::milliseconds kReplaceRetryTime{2000};

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;

  // Reads the next bytes of the file into `buffer`, up to `size` of them, and
  // sets `*got` to their count: fewer than `size` only at the end of the file
  // (0 there). On a failure `*got` is 0.
  virtual Status read(char* buffer, std::size_t size, std::size_t* got) = 0;

  // What the open file is now: the file read, not what its path names now.
  virtual Status info(FileInfo* info) = 0;
};

// A file open for writing, from its start. Destroying it closes it, and a
// failure of that close goes unseen: close() reports it.
class WritableFile {
 public:
  virtual ~WritableFile() = default;

  // Writes all of `data` after what was written before. Fails with kNoSpace
  // when the disk is full, part of `data` perhaps written.
  virtual Status append(std::string_view data) = 0;

  // Lets this file be used as the file `old` describes may be: its
  // permissions and, where this process may give files away, its owner. Fails
  // when the permissions cannot be set; a change of owner refused goes unseen.
  virtual Status copyAccessFrom(const FileInfo& old) = 0;

  // Flushes what was written to the disk.
  virtual Status sync() = 0;

  // What the open file is now.
  virtual Status info(FileInfo* info) = 0;

  // Closes the file and reports whether the close succeeded. No call but the
  // destructor may follow.
  virtual Status close() = 0;
};

// An exclusive lock of a folder, held while the object lives. The system
// frees it when the process ends, however it ends.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

class Env {
 public:
  // Who may use a new folder: everyone the system lets (kShared), or only
  // the user who made it (kOwnerOnly).
  enum class FolderAccess { kShared, kOwnerOnly };
  // Whether lockFolder waits for a lock held elsewhere or fails at once.
  enum class LockWait { kWait, kTry };

  virtual ~Env() = default;

  // Opens the file at `path` for reading into `*file`. Fails with kNotFound
  // when nothing is there. A folder may fail to open or open as an object
  // whose info() reports kFolder; a caller that needs a file checks the kind.
  virtual Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) = 0;

  // Makes a new, empty file at `path` and opens it for writing into `*file`.
  // Fails with kAlreadyExists when the name is taken, with kPermissionDenied
  // when the folder refuses new files, and with kNotFound or kNotAFolder when
  // the folder is missing.
  virtual Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) = 0;

  // Opens the existing file at `path` for writing, emptied, into `*file`;
  // it keeps its identity, permissions and owner. Fails with kNotFound when
  // there is no file and kPermissionDenied when it may not be written.
  virtual Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) = 0;

  // Describes what `path` names; fileInfo follows symbolic links, linkInfo
  // describes the link itself. Fails with kNotFound when there is nothing.
  virtual Status fileInfo(const std::string& path, FileInfo* info) = 0;
  virtual Status linkInfo(const std::string& path, FileInfo* info) = 0;

  // Sets `*stored` to the name under which the folder `folder` holds the
  // entry `name`, matched as the file system matches names: `name` itself
  // where case tells names apart (this default), the spelling the entry was
  // made with where it does not (Windows). Fails with kNotFound when there is
  // no such entry. Follows no symbolic link.
  virtual Status storedName(const std::string& folder, const std::string& name,
                            std::string* stored);

  // Whether this process may write the file at `path` (false when that
  // cannot be known).
  virtual bool canWrite(const std::string& path) = 0;

  // Gives the file or folder `from` the name `to` in one step. A file
  // replaces a file at `to`; a folder replaces only an empty folder and
  // otherwise fails with kNotEmpty or kAlreadyExists.
  // On Windows a file that another program holds open for a moment (a
  // virus scanner, the search indexer) is replaced once it lets go, for up
  // to kReplaceRetryTime; a file held longer fails with kBusy.
  virtual Status rename(const std::string& from, const std::string& to) = 0;

  // Removes the file at `path` (a folder fails with kNotAFile).
  virtual Status deleteFile(const std::string& path) = 0;

  // Makes the folder `path`, whose own folder must exist. Fails with
  // kAlreadyExists when the name is taken, whatever by.
  virtual Status makeFolder(const std::string& path, FolderAccess access) = 0;

  // Removes the empty folder `path`; kNotEmpty when it holds entries.
  virtual Status deleteFolder(const std::string& path) = 0;

  // Flushes the entries of the folder `path` (new names, renames) to the
  // disk where the file system can; where it cannot, succeeds.
  virtual Status syncFolder(const std::string& path) = 0;

  // Sets `*names` to the names of the entries of the folder `path`, without
  // "." and "..", in no particular order.
  virtual Status listFolder(const std::string& path, std::vector<std::string>* names) = 0;

  // Sets `*resolved` to the path that `path` names with every symbolic link
  // followed. Fails with kNotFound when nothing is there.
  virtual Status realPath(const std::string& path, std::string* resolved) = 0;

  // Locks the folder `path` itself (no file is added to it) into `*lock`.
  // With kTry, a lock held elsewhere (another lock object, or another
  // process) fails with kBusy; with kWait the call waits until it is free.
  // Any other failure (no folder, a file system without locks) leaves the
  // folder unlocked.
  virtual Status lockFolder(const std::string& path, LockWait wait,
                            std::unique_ptr<FolderLock>* lock) = 0;

  // This process's id, and whether the process `id` is known to have ended.
  virtual ProcessId processId() = 0;
  virtual bool processEnded(ProcessId id) = 0;

  // The time of day that file times are taken from, in nanoseconds since 1970.
  virtual std::int64_t now() = 0;

  // The local time of day, in the system's time zone, to the minute.
  virtual LocalTime localTime() = 0;

  // A clock that only moves forward, and a wait of about `duration`, for
  // the attempts to take a lock that another program holds.
  virtual std::chrono::steady_clock::time_point monotonicNow() = 0;
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The Env of the operating system, one for the process.
Env& defaultEnv();

// Forwards every call to another Env, so that a test derived from it
// overrides just the calls it changes, whatever Env it wraps.
class EnvWrapper : public Env {
 public:
  // `target` must outlive the wrapper.
  explicit EnvWrapper(Env& target) : target_(target) {}

  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    return target_.newReadableFile(path, file);
  }
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    return target_.newWritableFile(path, file);
  }
  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    return target_.reopenTruncated(path, file);
  }
  Status fileInfo(const std::string& path, FileInfo* info) override {
    return target_.fileInfo(path, info);
  }
  Status linkInfo(const std::string& path, FileInfo* info) override {
    return target_.linkInfo(path, info);
  }
  Status storedName(const std::string& folder, const std::string& name,
                    std::string* stored) override {
    return target_.storedName(folder, name, stored);
  }
  bool canWrite(const std::string& path) override { return target_.canWrite(path); }
  Status rename(const std::string& from, const std::string& to) override {
    return target_.rename(from, to);
  }
  Status deleteFile(const std::string& path) override { return target_.deleteFile(path); }
  Status makeFolder(const std::string& path, FolderAccess access) override {
    return target_.makeFolder(path, access);
  }
  Status deleteFolder(const std::string& path) override { return target_.deleteFolder(path); }
  Status syncFolder(const std::string& path) override { return target_.syncFolder(path); }
  Status listFolder(const std::string& path, std::vector<std::string>* names) override {
    return target_.listFolder(path, names);
  }
  Status realPath(const std::string& path, std::string* resolved) override {
    return target_.realPath(path, resolved);
  }
  Status lockFolder(const std::string& path, LockWait wait,
                    std::unique_ptr<FolderLock>* lock) override {
    return target_.lockFolder(path, wait, lock);
  }
  ProcessId processId() override { return target_.processId(); }
  bool processEnded(ProcessId id) override { return target_.processEnded(id); }
  std::int64_t now() override { return target_.now(); }
  LocalTime localTime() override { return target_.localTime(); }
  std::chrono::steady_clock::time_point monotonicNow() override { return target_.monotonicNow(); }
  void sleepFor(std::chrono::milliseconds duration) override { target_.sleepFor(duration); }

 private:
  Env& target_;
};

// Forward every call to the file they own, so that a test wraps a file that
// an Env handed out and overrides just the calls it changes.
class ReadableFileWrapper : public ReadableFile {
 public:
  explicit ReadableFileWrapper(std::unique_ptr<ReadableFile> target) : target_(std::move(target)) {}

  Status read(char* buffer, std::size_t size, std::size_t* got) override {
    return target_->read(buffer, size, got);
  }
  Status info(FileInfo* info) override { return target_->info(info); }

 private:
  std::unique_ptr<ReadableFile> target_;
};

class WritableFileWrapper : public WritableFile {
 public:
  explicit WritableFileWrapper(std::unique_ptr<WritableFile> target) : target_(std::move(target)) {}

  Status append(std::string_view data) override { return target_->append(data); }
  Status copyAccessFrom(const FileInfo& old) override { return target_->copyAccessFrom(old); }
  Status sync() override { return target_->sync(); }
  Status info(FileInfo* info) override { return target_->info(info); }
  Status close() override { return target_->close(); }

 private:
  std::unique_ptr<WritableFile> target_;
};

}  // namespace sobesednik
