// BaseFolder: one Base folder, the only way into its files.
//
// It is made once from its location, the folder that holds "Base", and an
// Env that carries every call to the file system; it never looks at the
// process's current directory. It resolves the system's names
// ("Base\Words.Dat", in any letter case) inside the location, loads files
// into line lists and saves them back, and locks the folder against other
// programs:
//
//   BaseFolder folder("/home/u/.local/share/sobesednik", env);
//   BaseFolder::Lock lock = folder.lock();     // other programs wait
//   folder.load(kWordsDat, list);               // reads only what changed
//   list.add("KEY^");
//   folder.save(kWordsDat, list);               // atomic
//
// A load into a list that still holds the file as it stands on disk (the
// same identity, see FileIdentity) reads and parses nothing. The identity is
// taken from the open file that was read, before and after the read, so a
// change made meanwhile is never taken for the bytes read. A file written in
// the last kRecentWriteNanoseconds is read again at every load, since file
// times have a coarse grain, unless the list itself was saved as that file.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commit_journal.h"
#include "env.h"
#include "file_bytes.h"
#include "line_list.h"

namespace sobesednik {

class BaseFolder {
 public:
  static constexpr long kRecentWriteNanoseconds = 100'000'000;

  // `location` is the absolute path of the folder that holds "Base" (the
  // location rule's result, base_location.h). `env` must outlive the folder
  // object. Throws std::invalid_argument for a relative or empty location.
  explicit BaseFolder(std::string location, Env& env = defaultEnv());

  const std::string& location() const { return location_; }
  Env& env() const { return env_; }

  // Replaces the content of `list` with the lines of the file that the
  // system calls `name` (plain text or RTF). Throws BaseFileError:
  // kCannotOpen when the file is missing, no regular file or cannot be
  // opened (the list keeps its content); kLoadStream when reading fails.
  void load(std::string_view name, LineList& list);

  // load() for a file that may be missing (Name.Dat): a file that is not
  // there empties `list` and gives false. Throws BaseFileError as load()
  // does for any other failure.
  bool loadIfPresent(std::string_view name, LineList& list);

  // Writes every line of `list` to the file `name` as one RTF document, or
  // as plain text for Name.Dat (see
  // saveBaseFile in base_save.h). Throws BaseFileError (kCannotCreate,
  // kSaveStream); the lines of the list are unchanged either way.
  void save(std::string_view name, LineList& list);

  // The same for plain vectors of lines, without reuse of unchanged files.
  std::vector<std::string> loadLines(std::string_view name);
  void saveLines(std::string_view name, const std::vector<std::string>& lines);

  // The path of the file that the system calls `name`.
  std::string pathOf(std::string_view name);

  // An exclusive lock of the Base folder, held while the object lives. The
  // kernel frees it when the process ends, however it ends. Locks taken
  // through one folder object nest: while one is held, the next is granted
  // at once and the folder stays locked until the first is released.
  class Lock {
   public:
    Lock() = default;
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    ~Lock();
    // Whether a folder is locked (false when there was no Base folder).
    bool held() const { return held_; }

   private:
    friend class BaseFolder;
    Lock(BaseFolder* folder, std::unique_ptr<FolderLock> lock)
        : folder_(folder), lock_(std::move(lock)), held_(true) {}
    void release();
    BaseFolder* folder_ = nullptr;
    std::unique_ptr<FolderLock> lock_;  // null for a nested lock
    bool held_ = false;
  };

  // Locks the Base folder, waiting for another holder without end or, with
  // `wait`, up to that long on the env's clock and then throwing
  // BaseFileError kBusy. Without a Base folder, or on a file system without
  // locks, gives a Lock that holds nothing. While an interrupt flag is set
  // (interruptWaitsWith), a wait ends as soon as the flag is true, throwing
  // WaitInterrupted (wait_interrupted.h); a free folder is locked whatever
  // the flag says. A wait with a limit or a flag tries the lock again after
  // pauses that grow from 5 ms to kLockPollLimit; any other is the system's.
  // Once locked, a commit that a program was cut off in is completed
  // (commit_journal.h); when a rename of it fails, throws BaseFileError
  // kUnfinishedCommit naming the Base file that failed, and the journal
  // stays for the next lock.
  Lock lock(std::optional<std::chrono::milliseconds> wait = std::nullopt);

  // Makes every later wait of lock() watch `flag` (null: none, the default),
  // ending within kLockPollLimit of the flag turning true. `flag` must
  // outlive its use here; it may be set from a signal handler or another
  // thread.
  void interruptWaitsWith(const std::atomic<bool>* flag) { interrupt_ = flag; }
  static constexpr std::chrono::milliseconds kLockPollLimit{50};

  // From now on, every save is kept in memory, and loads of a saved file
  // give what was saved, until commitSaves() or dropSaves(); no Base file
  // changes meanwhile. A list that a deferred save was made from holds that
  // file alone and must live until then: loading another file into it, or
  // saving it as another file, throws std::logic_error, and so does
  // saveLines().
  void deferSaves();
  bool deferring() const { return deferring_; }

  // Writes every file saved since deferSaves() once, in one step: each new
  // content is written beside its file and flushed, and only when all are
  // written are they put in place, one after the other. Ends the deferring.
  // Throws BaseFileError: when writing fails, every file is as it was before
  // and the deferred saves are dropped.
  void commitSaves();

  // Forgets every deferred save: every file stays as it was. Ends the
  // deferring.
  void dropSaves();

  // The commit journals of other programs that locks found and set aside
  // since the last call (commit_journal.h), for the person to be told; a
  // journal that could not be moved is given once.
  std::vector<CutOffCommit::Foreign> takeForeignJournals();

 private:
  Status openExisting(std::string_view name, std::string& path,
                      std::unique_ptr<ReadableFile>* file);
  std::optional<FileIdentity> saveResolved(std::string_view name,
                                           const std::vector<std::string>& lines,
                                           std::string& path);
  void forgetNames() { resolved_.clear(); }
  void completeCommitOf(const std::string& base);

  // The latest content of a file saved while saves are deferred: held by the
  // list it was saved from, which holds that file alone until the commit.
  struct Deferred {
    std::string name;
    LineList* holder = nullptr;
    std::uint64_t version = 0;  // the holder's version when it was saved
  };
  void requireNoDeferredContent(const LineList& list) const;

  std::string location_;
  Env& env_;
  const std::atomic<bool>* interrupt_ = nullptr;
  int lockDepth_ = 0;
  bool deferring_ = false;
  std::map<std::string, Deferred, std::less<>> deferred_;  // by path
  FileBytes bytes_;  // the read buffer, kept from load to load
  std::map<std::string, std::string, std::less<>> resolved_;  // name -> path
  std::vector<CutOffCommit::Foreign> foreign_;                // set aside, not yet taken
  std::set<std::string> foreignTold_;                         // journals that stayed, told once
};

}  // namespace sobesednik
