/*
 * Keeps a whole file tree in memory as one ordered map from normalized path to Node, so tests can
 * set modes, fill files, lock folders and count open handles without a disk. Parents and children
 * exist only as path prefixes of the keys. Each public operation takes mutex_ and reports failures
 * through failed(), with the error number the system would give. Open files and locks hold their
 * Node by shared_ptr, so a renamed or deleted file keeps its bytes for them. Time is counted
 * rather than read: each change bumps a counter, and sleeps only add to waited_.
 */
#include "memory_env.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "paths.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

// Permission bits in the usual octal form; access checks below use only the owner's bits, while
// kAnyWrite only feeds FileInfo::writable.
constexpr unsigned kOwnerRead = 0400;
constexpr unsigned kOwnerWrite = 0200;
constexpr unsigned kAnyWrite = 0222;

// The failure that the system reports with the error number `error`, with
// the system's text, so that both trees fail alike to the letter.
Status failed(int error, const std::string& path) {
  // Numbers missing from the switch, such as EBADF, EDEADLK and EBUSY used below, fall back to
  // kIoError, though the message is still the system's text for that number.
  Code code = Code::kIoError;
  switch (error) {
    case ENOENT:
      code = Code::kNotFound;
      break;
    case ENOTDIR:
      code = Code::kNotAFolder;
      break;
    case EISDIR:
      code = Code::kNotAFile;
      break;
    case EACCES:
      code = Code::kPermissionDenied;
      break;
    case EEXIST:
      code = Code::kAlreadyExists;
      break;
    case ENOTEMPTY:
      code = Code::kNotEmpty;
      break;
    case EWOULDBLOCK:
      code = Code::kBusy;
      break;
    case EINVAL:
      code = Code::kInvalidArgument;
      break;
    default:
      break;
  }
  return Status::failure(code, path, std::generic_category().message(error));
}

}  // namespace

// One file or folder; its path lives only as the key in nodes_, so a rename moves the key and
// keeps the Node, inode included. owner and group are never set here and stay 0.
struct MemoryEnv::Node {
  bool folder = false;
  std::string bytes;
  unsigned mode = 0;
  std::uint64_t inode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  const FolderLock* lockedBy = nullptr;  // the lock object that holds it
};

// Reads from its own position; a file that shrinks under it makes later reads return zero bytes
// rather than fail.
class MemoryEnv::MemoryReadableFile : public ReadableFile {
 public:
  MemoryReadableFile(MemoryEnv& env, std::shared_ptr<Node> node, std::string path)
      : env_(env), node_(std::move(node)), path_(std::move(path)) {}
  // Lowers the count raised by newReadableFile; closed() takes mutex_ itself, so no guard is held
  // here.
  ~MemoryReadableFile() override { env_.closed(); }

  Status read(char* buffer, std::size_t size, std::size_t* got) override {
    std::lock_guard guard(env_.mutex_);
    *got = 0;
    // newReadableFile lets a folder open, so the folder case is caught here, at the first read.
    if (node_->folder) return failed(EISDIR, path_);
    const std::string& bytes = node_->bytes;
    // Example: 10 bytes, position 8, size 4 gives n = 2; at or past the end n is 0, which marks
    // the end of the file.
    const std::size_t n = position_ < bytes.size() ? std::min(size, bytes.size() - position_) : 0;
    std::memcpy(buffer, bytes.data() + position_, n);
    position_ += n;
    *got = n;
    return {};
  }

  Status info(FileInfo* info) override {
    std::lock_guard guard(env_.mutex_);
    *info = infoOf(*node_);
    return {};
  }

 private:
  MemoryEnv& env_;
  std::shared_ptr<Node> node_;
  std::string path_;
  std::size_t position_ = 0;
};

class MemoryEnv::MemoryWritableFile : public WritableFile {
 public:
  MemoryWritableFile(MemoryEnv& env, std::shared_ptr<Node> node, std::string path)
      : env_(env), node_(std::move(node)), path_(std::move(path)) {}
  // closed_ makes openFiles_ drop exactly once, whether close() ran or only the destructor.
  ~MemoryWritableFile() override {
    if (!closed_) env_.closed();
  }

  Status append(std::string_view data) override {
    std::lock_guard guard(env_.mutex_);
    if (closed_) return failed(EBADF, path_);
    std::string& bytes = node_->bytes;
    // Writes at position_ and grows the file as needed; if the file was truncated elsewhere
    // meanwhile, resize fills the gap before position_ with zero bytes.
    if (bytes.size() < position_ + data.size()) bytes.resize(position_ + data.size());
    std::memcpy(bytes.data() + position_, data.data(), data.size());
    position_ += data.size();
    // Each append gets a new modification stamp, so the file's identity changes after every write.
    env_.touch(*node_);
    return {};
  }

  // One owner: the file stays the user's, only its permissions change.
  Status copyAccessFrom(const FileInfo& old) override {
    std::lock_guard guard(env_.mutex_);
    if (closed_) return failed(EBADF, path_);
    // Bits above 07777 in the old permissions are dropped.
    node_->mode = old.access.permissions & 07777;
    return {};
  }

  // Nothing to flush in memory; only a closed file fails.
  Status sync() override {
    std::lock_guard guard(env_.mutex_);
    return closed_ ? failed(EBADF, path_) : Status();
  }

  Status info(FileInfo* info) override {
    std::lock_guard guard(env_.mutex_);
    if (closed_) return failed(EBADF, path_);
    *info = infoOf(*node_);
    return {};
  }

  Status close() override {
    // Takes no guard because closed() locks mutex_ itself; a second close fails with EBADF, which
    // reaches the caller as kIoError.
    if (closed_) return failed(EBADF, path_);
    closed_ = true;
    env_.closed();
    return {};
  }

 private:
  MemoryEnv& env_;
  std::shared_ptr<Node> node_;
  std::string path_;
  std::size_t position_ = 0;
  bool closed_ = false;
};

// Holds the folder's lock for as long as the object lives; destroying it is the only release.
class MemoryEnv::MemoryFolderLock : public FolderLock {
 public:
  MemoryFolderLock(MemoryEnv& env, std::shared_ptr<Node> node)
      : env_(env), node_(std::move(node)) {}
  ~MemoryFolderLock() override {
    {
      std::lock_guard guard(env_.mutex_);
      // Clears the mark only while it still names this object, and leaves the guard before
      // closed() takes mutex_ again.
      if (node_->lockedBy == this) node_->lockedBy = nullptr;
    }
    env_.closed();
  }

 private:
  MemoryEnv& env_;
  std::shared_ptr<Node> node_;
};

FileInfo MemoryEnv::infoOf(const Node& node) {
  FileInfo info;
  info.kind = node.folder ? FileInfo::Kind::kFolder : FileInfo::Kind::kFile;
  info.size = node.bytes.size();
  // writable is true when any write bit is set, though access checks use the owner's bit alone;
  // the first identity field is always 1, followed by inode, size and the two stamps.
  info.writable = (node.mode & kAnyWrite) != 0;
  info.access = {node.mode, node.owner, node.group};
  info.identity = {1, node.inode, info.size, node.modified, node.changed};
  return info;
}

MemoryEnv::MemoryEnv() {
  // The root is the only node made without a parent, and deleteFolder refuses to remove it.
  nodes_["/"] = newNode(true, 0755);
}

MemoryEnv::~MemoryEnv() = default;

std::int64_t MemoryEnv::now() {
  // The same value, 10^18, on every call; file stamps come from touch() instead.
  return std::int64_t{1'000'000'000} * 1'000'000'000;
}

LocalTime MemoryEnv::localTime() {
  std::lock_guard guard(mutex_);
  return localTime_;
}

void MemoryEnv::setLocalTime(const LocalTime& time) {
  std::lock_guard guard(mutex_);
  localTime_ = time;
}

std::chrono::steady_clock::time_point MemoryEnv::monotonicNow() {
  std::lock_guard guard(mutex_);
  // Steady time is the sum of all sleepFor() calls, so code that waits with a timeout sees time
  // pass only through its own sleeps and returns at once; waited() tells a test how long it slept.
  return std::chrono::steady_clock::time_point(waited_);
}

void MemoryEnv::sleepFor(std::chrono::milliseconds duration) {
  std::lock_guard guard(mutex_);
  waited_ += duration;
}

std::chrono::milliseconds MemoryEnv::waited() const {
  std::lock_guard guard(mutex_);
  return waited_;
}

std::shared_ptr<MemoryEnv::Node> MemoryEnv::newNode(bool folder, unsigned mode) {
  auto node = std::make_shared<Node>();
  node->folder = folder;
  node->mode = mode & 07777;
  // Each node takes the next inode number, so no two nodes of one env share one.
  node->inode = nextInode_++;
  touch(*node);
  return node;
}

void MemoryEnv::touch(Node& node) {
  // Stamps only grow: two touches in a row give 1'000'000'001 and 1'000'000'002, so every change
  // shows a new time, and changed always follows modified.
  ++clock_;
  node.modified = 1'000'000'000 + clock_;  // from one second after 1970
  node.changed = node.modified;
}

void MemoryEnv::closed() {
  std::lock_guard guard(mutex_);
  --openFiles_;
}

// Null when the path is missing; every caller here already holds mutex_, as do those of parentOf.
std::shared_ptr<MemoryEnv::Node> MemoryEnv::find(const std::string& path) const {
  auto it = nodes_.find(normalPath(path));
  return it == nodes_.end() ? nullptr : it->second;
}

std::shared_ptr<MemoryEnv::Node> MemoryEnv::parentOf(const std::string& path) const {
  return find(folderOf(normalPath(path)));
}

Status MemoryEnv::newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  // Only the owner read bit is checked; a folder can be opened here and then fails at read().
  if (!(node->mode & kOwnerRead)) return failed(EACCES, path);
  ++openFiles_;
  *file = std::make_unique<MemoryReadableFile>(*this, node, path);
  return {};
}

Status MemoryEnv::newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  // Creates only: an existing path fails with EEXIST. The new file gets 0666 with no mask, and the
  // parent's stamp moves because a new entry changes the folder.
  if (find(key)) return failed(EEXIST, path);
  std::shared_ptr<Node> parent = parentOf(key);
  if (!parent) return failed(ENOENT, path);
  if (!parent->folder) return failed(ENOTDIR, path);
  if (!(parent->mode & kOwnerWrite)) return failed(EACCES, path);
  std::shared_ptr<Node> node = newNode(false, 0666);
  touch(*parent);
  nodes_[key] = node;
  ++openFiles_;
  *file = std::make_unique<MemoryWritableFile>(*this, node, path);
  return {};
}

Status MemoryEnv::reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  if (node->folder) return failed(EISDIR, path);
  if (!(node->mode & kOwnerWrite)) return failed(EACCES, path);
  // Empties the same Node in place, so the inode stays and readers already open see the file
  // shrink to nothing.
  node->bytes.clear();
  touch(*node);
  ++openFiles_;
  *file = std::make_unique<MemoryWritableFile>(*this, node, path);
  return {};
}

Status MemoryEnv::describe(const std::string& path, FileInfo* info) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  *info = infoOf(*node);
  return {};
}

Status MemoryEnv::fileInfo(const std::string& path, FileInfo* info) {
  return describe(path, info);
}

Status MemoryEnv::linkInfo(const std::string& path, FileInfo* info) {
  // This tree has no links, so linkInfo and fileInfo give the same answer.
  return describe(path, info);
}

bool MemoryEnv::canWrite(const std::string& path) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  // Checks the owner write bit of the path itself, not of its folder; false for a missing path.
  return node && (node->mode & kOwnerWrite);
}

Status MemoryEnv::rename(const std::string& from, const std::string& to) {
  std::lock_guard guard(mutex_);
  const std::string source = normalPath(from);
  const std::string target = normalPath(to);
  std::shared_ptr<Node> node = find(source);
  // Every error is reported for `from`. Write access to both folders is checked before the
  // same-path case, so renaming a path onto itself still fails in a read-only folder.
  if (!node) return failed(ENOENT, from);
  std::shared_ptr<Node> fromFolder = parentOf(source);
  std::shared_ptr<Node> toFolder = parentOf(target);
  if (!toFolder) return failed(ENOENT, from);
  if (!(fromFolder->mode & kOwnerWrite) || !(toFolder->mode & kOwnerWrite))
    return failed(EACCES, from);
  if (source == target) return {};
  // Example: moving /a to /a/b fails with EINVAL, while /a to /ab passes, since the check appends
  // the slash.
  if (node->folder && target.starts_with(source + "/")) return failed(EINVAL, from);
  // As rename(2): a folder replaces only an empty folder, a file only a file.
  if (std::shared_ptr<Node> replaced = find(target)) {
    if (node->folder && !replaced->folder) return failed(ENOTDIR, from);
    if (!node->folder && replaced->folder) return failed(EISDIR, from);
    if (replaced->folder && hasEntries(target)) return failed(ENOTEMPTY, from);
  }
  if (node->folder) {
    // Moves the folder's whole subtree.
    const std::string prefix = source + "/";
    std::map<std::string, std::shared_ptr<Node>> moved;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
      if (it->first.starts_with(prefix)) {
        moved[target + "/" + it->first.substr(prefix.size())] = it->second;
        it = nodes_.erase(it);
      } else {
        ++it;
      }
    }
    nodes_.insert(moved.begin(), moved.end());
  }
  nodes_.erase(source);
  // An existing target, already checked above, is dropped by overwriting its key; handles open on
  // it keep its Node.
  nodes_[target] = node;
  touch(*fromFolder);
  touch(*toFolder);
  // Only the change stamp of the moved node moves, not its modification stamp; it takes the source
  // folder's stamp, one below the target folder's when the two folders differ.
  node->changed = fromFolder->modified;
  return {};
}

Status MemoryEnv::deleteFile(const std::string& path) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  if (node->folder) return failed(EISDIR, path);
  std::shared_ptr<Node> folder = parentOf(path);
  if (!(folder->mode & kOwnerWrite)) return failed(EACCES, path);
  // Removes only the path: readers and writers already open keep the Node and its bytes.
  nodes_.erase(normalPath(path));
  touch(*folder);
  return {};
}

Status MemoryEnv::makeFolder(const std::string& path, FolderAccess access) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  if (find(key)) return failed(EEXIST, path);
  std::shared_ptr<Node> parent = parentOf(key);
  if (!parent) return failed(ENOENT, path);
  if (!parent->folder) return failed(ENOTDIR, path);
  if (!(parent->mode & kOwnerWrite)) return failed(EACCES, path);
  // kOwnerOnly gives 0700; any other access gives 0755.
  nodes_[key] = newNode(true, access == FolderAccess::kOwnerOnly ? 0700 : 0755);
  touch(*parent);
  return {};
}

Status MemoryEnv::deleteFolder(const std::string& path) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  if (!node) return failed(ENOENT, path);
  if (!node->folder) return failed(ENOTDIR, path);
  // The root is never removed, and EBUSY reaches callers as kIoError.
  if (key == "/") return failed(EBUSY, path);
  if (hasEntries(key)) return failed(ENOTEMPTY, path);
  std::shared_ptr<Node> parent = parentOf(key);
  if (!(parent->mode & kOwnerWrite)) return failed(EACCES, path);
  nodes_.erase(key);
  touch(*parent);
  return {};
}

Status MemoryEnv::syncFolder(const std::string& path) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  if (!node->folder) return failed(ENOTDIR, path);
  // Nothing to flush; this only checks that a folder is there.
  return {};
}

Status MemoryEnv::listFolder(const std::string& path, std::vector<std::string>* names) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  if (!node) return failed(ENOENT, path);
  if (!node->folder) return failed(ENOTDIR, path);
  names->clear();
  // All keys below a folder sort together after its prefix, so the scan starts at lower_bound and
  // stops at the first key without it. Only direct children are named: under /a, /a/x gives x and
  // /a/x/y is skipped. Names come out in byte order.
  const std::string prefix = key == "/" ? "/" : key + "/";
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string rest = it->first.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) names->push_back(rest);
  }
  return {};
}

Status MemoryEnv::realPath(const std::string& path, std::string* resolved) {
  std::lock_guard guard(mutex_);
  if (!find(path)) return failed(ENOENT, path);
  *resolved = normalPath(path);
  return {};
}

Status MemoryEnv::lockFolder(const std::string& path, LockWait wait,
                             std::unique_ptr<FolderLock>* lock) {
  // Needs the owner read bit. A lock already held fails at once: kTry gives EWOULDBLOCK, seen as
  // kBusy, and a waiting request does not wait but gives EDEADLK, seen as kIoError. A second lock
  // on the same folder fails until the first lock object is destroyed.
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return failed(ENOENT, path);
  if (!node->folder) return failed(ENOTDIR, path);
  if (!(node->mode & kOwnerRead)) return failed(EACCES, path);
  if (node->lockedBy != nullptr)
    return failed(wait == LockWait::kTry ? EWOULDBLOCK : EDEADLK, path);
  auto held = std::make_unique<MemoryFolderLock>(*this, node);
  node->lockedBy = held.get();
  ++openFiles_;
  *lock = std::move(held);
  return {};
}

void MemoryEnv::makeFolders(const std::string& path) {
  // Makes missing ancestors first by recursion, each level under its own guard, and keeps whatever
  // already exists; new folders get 0755.
  const std::string key = normalPath(path);
  if (key == "/") return;
  makeFolders(folderOf(key));
  std::lock_guard guard(mutex_);
  if (find(key)) return;
  nodes_[key] = newNode(true, 0755);
}

void MemoryEnv::writeFile(const std::string& path, std::string_view bytes) {
  // A setup helper with no permission or parent checks: an existing file keeps its inode and mode,
  // and a new one gets 0644.
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  if (!node) {
    node = newNode(false, 0644);
    nodes_[key] = node;
  }
  node->bytes.assign(bytes);
  touch(*node);
}

std::string MemoryEnv::readFile(const std::string& path) const {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  // Empty for a missing path or a folder, just as for an empty file; exists() tells them apart.
  return node && !node->folder ? node->bytes : std::string();
}

bool MemoryEnv::exists(const std::string& path) const {
  std::lock_guard guard(mutex_);
  return find(path) != nullptr;
}

void MemoryEnv::setMode(const std::string& path, unsigned mode) {
  std::lock_guard guard(mutex_);
  // Does nothing for a missing path.
  if (std::shared_ptr<Node> node = find(path)) node->mode = mode & 07777;
}

void MemoryEnv::removeFolder(const std::string& path) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  // Quietly does nothing unless the path is an empty folder, and checks no permissions.
  if (!node || !node->folder || hasEntries(key)) return;
  nodes_.erase(key);
}

bool MemoryEnv::hasEntries(const std::string& folder) const {
  // Called with mutex_ held. The root has entries when any other node exists; for other folders,
  // the first key at or after folder + "/" decides.
  if (folder == "/") return nodes_.size() > 1;
  const std::string prefix = folder + "/";
  auto it = nodes_.lower_bound(prefix);
  return it != nodes_.end() && it->first.starts_with(prefix);
}

std::size_t MemoryEnv::openFiles() const {
  std::lock_guard guard(mutex_);
  // Counts readers, writers not yet closed and live folder locks, so a test can check that every
  // handle was released.
  return openFiles_;
}

}  // namespace sobesednik
