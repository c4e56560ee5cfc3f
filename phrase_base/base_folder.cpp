#include "base_folder.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "base_file.h"
#include "base_file_error.h"
#include "base_names.h"
#include "base_save.h"
#include "commit_journal.h"
#include "file_bytes.h"
#include "paths.h"
#include "wait_interrupted.h"

namespace sobesednik {
namespace {

using Kind = BaseFileError::Kind;

// The first pause between two attempts at a lock that another holds; each
// next one is twice as long, up to BaseFolder::kLockPollLimit.
constexpr auto kLockPoll = std::chrono::milliseconds(5);

std::string checkedLocation(const std::string& location) {
  if (!isAbsolutePath(location))
    throw std::invalid_argument("the location of a Base folder must be absolute: \"" + location +
                                "\"");
  return normalPath(location);
}

bool writtenRecently(Env& env, const FileIdentity& identity) {
  return identity.modifiedNs > env.now() - BaseFolder::kRecentWriteNanoseconds;
}

// "Base\\W1.Dat" for the Base file stored as `file` ("w1.dat").
std::string systemNameOf(std::string_view file) {
  for (std::string_view name : {kWordsDat, kW1Dat, kW2Dat, kPovtorDat, kXDat, kPauseDat})
    if (equalsIgnoringAsciiCase(name.substr(name.find('\\') + 1), file)) return std::string(name);
  return std::string(kBaseFolder) + "\\" + std::string(file);
}

}  // namespace

BaseFolder::BaseFolder(std::string location, Env& env)
    : location_(checkedLocation(location)), env_(env) {}

std::string BaseFolder::pathOf(std::string_view name) {
  auto it = resolved_.find(name);
  if (it != resolved_.end()) return it->second;
  std::string path = resolveBaseName(env_, location_, name);
  resolved_.emplace(std::string(name), path);
  return path;
}

// Opens the file `name` for reading; a name resolved earlier whose file has
// gone (renamed to another letter case, say) is resolved once more.
Status BaseFolder::openExisting(std::string_view name, std::string& path,
                                std::unique_ptr<ReadableFile>* file) {
  path = pathOf(name);
  Status status = env_.newReadableFile(path, file);
  if (status.code() == Status::Code::kNotFound || status.code() == Status::Code::kNotAFolder) {
    forgetNames();
    const std::string again = pathOf(name);
    if (again != path) {
      path = again;
      status = env_.newReadableFile(path, file);
    }
  }
  return status;
}

void BaseFolder::load(std::string_view name, LineList& list) {
  if (deferring_) {
    auto it = deferred_.find(pathOf(name));
    if (it != deferred_.end()) {
      const Deferred& entry = it->second;
      if (entry.holder == &list) {
        if (list.version() == entry.version) return;
        throw std::logic_error("a list changed after its deferred save was loaded again");
      }
      requireNoDeferredContent(list);
      list.assign(entry.holder->lines(), std::nullopt);
      return;
    }
    requireNoDeferredContent(list);
  }
  std::string path;
  std::unique_ptr<ReadableFile> file;
  if (Status opened = openExisting(name, path, &file); !opened.ok())
    throw BaseFileError(Kind::kCannotOpen, name, path, std::move(opened));
  FileInfo before;
  if (Status known = file->info(&before); !known.ok())
    throw BaseFileError(Kind::kCannotOpen, name, path, std::move(known));
  if (before.kind != FileInfo::Kind::kFile)
    throw BaseFileError(Kind::kCannotOpen, name, path,
                        Status::failure(Status::Code::kNotAFile, path, "not a regular file"));
  const FileIdentity identity = before.identity;
  const bool settled = !writtenRecently(env_, identity);

  const std::optional<ListSource>& held = list.source();
  if (held && (settled || held->saved) && held->path == path && held->identity == identity) return;

  std::vector<std::string> lines;
  bool unchanged = false;
  {
    struct Release {
      FileBytes& bytes;
      ~Release() { bytes.releaseLarge(); }
    } release{bytes_};
    if (Status read = bytes_.readAll(*file, static_cast<std::size_t>(before.size)); !read.ok())
      throw BaseFileError(Kind::kLoadStream, name, path, std::move(read));
    FileInfo after;
    unchanged =
        file->info(&after).ok() && after.identity == identity && after.size == bytes_.view().size();
    try {
      lines = decodeBaseFile(bytes_.view());
    } catch (const std::bad_alloc&) {
      throw BaseFileError(Kind::kLoadStream, name, path,
                          Status::failure(Status::Code::kNoMemory, path, "out of memory"));
    }
  }
  std::optional<ListSource> source;
  if (settled && unchanged) source = ListSource{path, identity};
  list.assign(std::move(lines), std::move(source));
}

bool BaseFolder::loadIfPresent(std::string_view name, LineList& list) {
  try {
    load(name, list);
    return true;
  } catch (const BaseFileError& error) {
    if (error.kind() != Kind::kCannotOpen || error.cause().code() != Status::Code::kNotFound) throw;
  }
  list.assign({}, std::nullopt);
  return false;
}

// Saves to the path of `name`; a name resolved earlier whose folder has gone
// (renamed to another letter case, say) is resolved once more.
std::optional<FileIdentity> BaseFolder::saveResolved(std::string_view name,
                                                     const std::vector<std::string>& lines,
                                                     std::string& path) {
  path = pathOf(name);
  try {
    return saveBaseFile(env_, path, name, lines);
  } catch (const BaseFileError& error) {
    if (error.kind() != Kind::kCannotCreate) throw;
    forgetNames();
    const std::string again = pathOf(name);
    if (again == path) throw;
    path = again;
    return saveBaseFile(env_, path, name, lines);
  }
}

void BaseFolder::save(std::string_view name, LineList& list) {
  if (deferring_) {
    const std::string path = pathOf(name);
    if (list.source() && list.source()->path != path) requireNoDeferredContent(list);
    Deferred& entry = deferred_[path];
    if (entry.holder != nullptr && entry.holder != &list) entry.holder->setSource(std::nullopt);
    entry.name = std::string(name);
    entry.holder = &list;
    entry.version = list.version();
    list.setSource(ListSource{path, FileIdentity{}, false});
    return;
  }
  list.setSource(std::nullopt);
  std::string path;
  const std::optional<FileIdentity> identity = saveResolved(name, list.lines(), path);
  if (identity) list.setSource(ListSource{path, *identity, true});
}

std::vector<std::string> BaseFolder::loadLines(std::string_view name) {
  LineList list;
  load(name, list);
  return list.lines();
}

void BaseFolder::saveLines(std::string_view name, const std::vector<std::string>& lines) {
  if (deferring_) throw std::logic_error("a save of plain lines while saves are deferred");
  std::string path;
  saveResolved(name, lines, path);
}

BaseFolder::Lock::Lock(Lock&& other) noexcept
    : folder_(other.folder_), lock_(std::move(other.lock_)), held_(other.held_) {
  other.folder_ = nullptr;
  other.held_ = false;
}

BaseFolder::Lock& BaseFolder::Lock::operator=(Lock&& other) noexcept {
  if (this != &other) {
    release();
    folder_ = other.folder_;
    lock_ = std::move(other.lock_);
    held_ = other.held_;
    other.folder_ = nullptr;
    other.held_ = false;
  }
  return *this;
}

BaseFolder::Lock::~Lock() {
  release();
}

void BaseFolder::Lock::release() {
  if (folder_ == nullptr) return;
  --folder_->lockDepth_;
  lock_.reset();
  folder_ = nullptr;
  held_ = false;
}

BaseFolder::Lock BaseFolder::lock(std::optional<std::chrono::milliseconds> wait) {
  if (lockDepth_ > 0) {
    ++lockDepth_;
    return Lock(this, nullptr);
  }
  // A wait that must end at a limit or at the interrupt flag tries the lock
  // again and again; any other wait is the system's.
  const bool polled = wait || interrupt_ != nullptr;
  const Env::LockWait how = polled ? Env::LockWait::kTry : Env::LockWait::kWait;
  const auto deadline =
      wait ? env_.monotonicNow() + *wait : std::chrono::steady_clock::time_point();
  std::unique_ptr<FolderLock> held;
  std::string path = pathOf(kBaseFolder);
  Status status = env_.lockFolder(path, how, &held);
  if (status.code() == Status::Code::kNotFound) {
    forgetNames();
    path = pathOf(kBaseFolder);
    status = env_.lockFolder(path, how, &held);
  }
  std::chrono::milliseconds pause = kLockPoll;
  while (polled && status.code() == Status::Code::kBusy) {
    if (interrupt_ != nullptr && interrupt_->load()) throw WaitInterrupted();
    const auto now = env_.monotonicNow();
    if (wait && now >= deadline) throw BaseFileError(Kind::kBusy, kBaseFolder, path, status);
    env_.sleepFor(
        wait ? std::min(pause, std::chrono::ceil<std::chrono::milliseconds>(deadline - now))
             : pause);
    pause = std::min(pause * 2, kLockPollLimit);
    status = env_.lockFolder(path, how, &held);
  }
  // No folder to lock (the loads report it), or a file system without locks.
  if (!status.ok()) return Lock();
  ++lockDepth_;
  Lock lock(this, std::move(held));
  completeCommitOf(path);
  return lock;
}

// A commit of several files that a program was cut off in is completed
// before anything is read; a journal of another program is set aside.
void BaseFolder::completeCommitOf(const std::string& base) {
  CutOffCommit completed = completeCutOffCommit(env_, base);
  if (completed.foreign) {
    CutOffCommit::Foreign& foreign = *completed.foreign;
    if (!foreign.asideAs.empty() || foreignTold_.insert(foreign.journal).second)
      foreign_.push_back(std::move(foreign));
  }
  if (completed.status.ok()) return;
  if (completed.failedTarget.empty())
    throw BaseFileError(Kind::kSaveStream, kBaseFolder, commitJournalPath(base),
                        std::move(completed.status));
  throw BaseFileError(Kind::kUnfinishedCommit, systemNameOf(completed.failedTarget),
                      joinedPath(base, completed.failedTarget), std::move(completed.status));
}

std::vector<CutOffCommit::Foreign> BaseFolder::takeForeignJournals() {
  return std::exchange(foreign_, {});
}

void BaseFolder::deferSaves() {
  deferring_ = true;
}

void BaseFolder::commitSaves() {
  std::vector<PreparedSave> prepared;
  prepared.reserve(deferred_.size());
  try {
    for (const auto& [path, entry] : deferred_)
      prepared.push_back(prepareBaseSave(env_, path, entry.name, entry.holder->lines()));
  } catch (...) {
    prepared.clear();  // removes what was written
    dropSaves();
    throw;
  }
  // Two files or more are put in place under a journal, so that a commit cut
  // off between two renames is completed by the next lock.
  // The journal names bare names in the Base folder: a file that is a link
  // to a file elsewhere is saved there, outside the journal's reach, and its
  // commit is made without one, as a save in place is.
  const std::string base = pathOf(kBaseFolder);
  const bool journaled =
      prepared.size() > 1 &&
      std::all_of(prepared.begin(), prepared.end(), [&](const PreparedSave& save) {
        return !save.inPlace() && folderOf(save.target()) == base &&
               folderOf(save.temporary()) == base;
      });
  if (journaled) {
    std::vector<CommitRename> renames;
    for (const PreparedSave& save : prepared)
      renames.emplace_back(fileOf(save.temporary()), fileOf(save.target()));
    if (Status written = writeCommitJournal(env_, base, renames); !written.ok()) {
      const std::string name = deferred_.begin()->second.name;
      prepared.clear();
      dropSaves();
      throw BaseFileError(Kind::kSaveStream, name, commitJournalPath(base), std::move(written));
    }
  }
  auto entry = deferred_.begin();
  for (PreparedSave& save : prepared) {
    std::optional<FileIdentity> identity;
    try {
      identity = save.commit();
    } catch (const BaseFileError&) {
      // The journal completes the rest at the next lock.
      if (journaled)
        for (PreparedSave& left : prepared) left.leaveForJournal();
      dropSaves();
      throw;
    }
    if (identity) entry->second.holder->setSource(ListSource{entry->first, *identity, true});
    ++entry;
  }
  if (journaled) (void)removeCommitJournal(env_, base);  // a journal left is completed: no harm
  deferred_.clear();
  deferring_ = false;
}

void BaseFolder::dropSaves() {
  // The lists hold what never reached the disk: their next load reads it.
  for (auto& [path, entry] : deferred_) entry.holder->setSource(std::nullopt);
  deferred_.clear();
  deferring_ = false;
}

// A list that holds the latest content of a deferred save holds that file
// until the commit: it may not take in another file meanwhile.
void BaseFolder::requireNoDeferredContent(const LineList& list) const {
  if (!list.source()) return;
  auto it = deferred_.find(list.source()->path);
  if (it != deferred_.end() && it->second.holder == &list)
    throw std::logic_error("a list that holds a deferred save takes in another file");
}

}  // namespace sobesednik
