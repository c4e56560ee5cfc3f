/*
 * Simulates a POSIX file system in memory: every file and folder is a Node in one ordered map
 * keyed by its normal path, and each descriptor is an Open that shares its Node and keeps its own
 * position. Failures set errno and return -1 through fail(), as the system calls do, and calls
 * that read or change the tree take the mutex. Time is simulated as well: touch gives each change
 * a later time from a counter, and sleepFor only adds to a total that monotonicNow reports. The
 * helpers from makeFolders on build and inspect the tree without permission checks.
 */
#include "memory_env.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "paths.h"

namespace sobesednik {
namespace {

// errno is set before returning, so a caller reads it as after a failed system call.
int fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

// One file or folder; a folder keeps no list of children, which are found by path prefix in
// nodes_.
struct MemoryEnv::Node {
  bool folder = false;
  std::string bytes;
  mode_t mode = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  timespec modified{};
  timespec changed{};
  int lockedBy = -1;  // the descriptor that holds its flock lock
};

// Holds its Node by shared_ptr, so an open file stays usable after it is unlinked or replaced by a
// rename.
struct MemoryEnv::Open {
  std::shared_ptr<Node> node;
  int flags = 0;
  std::size_t position = 0;
};

// Only the root exists at first, with the first inode number.
MemoryEnv::MemoryEnv() {
  auto root = std::make_shared<Node>();
  root->folder = true;
  root->mode = 0755;
  root->inode = nextInode_++;
  nodes_["/"] = root;
}

MemoryEnv::~MemoryEnv() = default;

timespec MemoryEnv::now() {
  // Far later than every file time, so no file counts as written just now.
  return timespec{1'000'000'000, 0};
}

// The time since start is just what sleepFor added, so timeouts run out without real waiting.
std::chrono::steady_clock::time_point MemoryEnv::monotonicNow() {
  std::lock_guard guard(mutex_);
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

// Each change moves a nanosecond counter on by one, so no two changes share a time: clock_ 1 gives
// 1 s and 1 ns, clock_ 1'000'000'000 gives 2 s and 0 ns.
void MemoryEnv::touch(Node& node) {
  ++clock_;
  node.modified = timespec{static_cast<time_t>(1 + clock_ / 1'000'000'000),
                           static_cast<long>(clock_ % 1'000'000'000)};
  node.changed = node.modified;
}

void MemoryEnv::fill(const Node& node, struct stat* st) const {
  std::memset(st, 0, sizeof *st);
  // Every node lies on device 1, and the inode numbers tell them apart.
  st->st_dev = 1;
  st->st_ino = node.inode;
  // No symbolic link is ever made, so a node is a folder or a regular file.
  st->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
  st->st_nlink = 1;
  st->st_uid = node.owner;
  st->st_gid = node.group;
  st->st_size = static_cast<off_t>(node.bytes.size());
  st->st_mtim = node.modified;
  st->st_ctim = node.changed;
}

std::shared_ptr<MemoryEnv::Node> MemoryEnv::find(const std::string& path) const {
  // Keys of nodes_ are normal paths, so every lookup normalizes first.
  auto it = nodes_.find(normalPath(path));
  return it == nodes_.end() ? nullptr : it->second;
}

std::shared_ptr<MemoryEnv::Node> MemoryEnv::parentOf(const std::string& path) const {
  return find(folderOf(normalPath(path)));
}

int MemoryEnv::open(const std::string& path, int flags, mode_t mode) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  const int access = flags & O_ACCMODE;
  if (node) {
    // O_CREAT with O_EXCL fails on any existing node, folders included.
    if ((flags & O_CREAT) && (flags & O_EXCL)) return fail(EEXIST);
    if (node->folder && access != O_RDONLY) return fail(EISDIR);
    if (!node->folder && (flags & O_DIRECTORY)) return fail(ENOTDIR);
    // Only the owner's read and write bits decide, whatever node->owner holds; privileged() skips
    // the checks.
    if (!privileged()) {
      if (access != O_WRONLY && !(node->mode & S_IRUSR)) return fail(EACCES);
      if (access != O_RDONLY && !(node->mode & S_IWUSR)) return fail(EACCES);
    }
    // Truncation counts as a change even when the file was already empty.
    if (flags & O_TRUNC) {
      node->bytes.clear();
      touch(*node);
    }
  } else {
    // Creating needs an existing parent that is a folder and writable.
    if (!(flags & O_CREAT)) return fail(ENOENT);
    std::shared_ptr<Node> parent = parentOf(key);
    if (!parent) return fail(ENOENT);
    if (!parent->folder) return fail(ENOTDIR);
    if (!privileged() && !(parent->mode & S_IWUSR)) return fail(EACCES);
    node = std::make_shared<Node>();
    // The mode is taken as given, with no umask applied.
    node->mode = mode & 07777;
    node->inode = nextInode_++;
    touch(*node);
    touch(*parent);
    nodes_[key] = node;
  }
  auto open = std::make_unique<Open>();
  open->node = node;
  open->flags = flags;
  const int fd = nextFd_++;
  // Descriptors count up from nextFd_ and are never reused.
  open_[fd] = std::move(open);
  return fd;
}

ssize_t MemoryEnv::read(int fd, void* buffer, std::size_t size) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  // A write-only descriptor reads as a bad one, giving EBADF.
  if (it == open_.end() || (it->second->flags & O_ACCMODE) == O_WRONLY) return fail(EBADF);
  Open& open = *it->second;
  if (open.node->folder) return fail(EISDIR);
  const std::string& bytes = open.node->bytes;
  // A position past the end, as truncation through another descriptor can leave, reads 0 bytes
  // instead of failing.
  const std::size_t n =
      open.position < bytes.size() ? std::min(size, bytes.size() - open.position) : 0;
  std::memcpy(buffer, bytes.data() + open.position, n);
  open.position += n;
  return static_cast<ssize_t>(n);
}

ssize_t MemoryEnv::write(int fd, const void* buffer, std::size_t size) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end() || (it->second->flags & O_ACCMODE) == O_RDONLY) return fail(EBADF);
  Open& open = *it->second;
  std::string& bytes = open.node->bytes;
  // Appending moves to the current end before each write, even after other descriptors wrote.
  if (open.flags & O_APPEND) open.position = bytes.size();
  // Writing past the end fills the gap with zero bytes through resize.
  if (bytes.size() < open.position + size) bytes.resize(open.position + size);
  std::memcpy(bytes.data() + open.position, buffer, size);
  open.position += size;
  touch(*open.node);
  return static_cast<ssize_t>(size);
}

int MemoryEnv::fstat(int fd, struct stat* st) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return fail(EBADF);
  fill(*it->second->node, st);
  return 0;
}

int MemoryEnv::fsync(int fd) {
  std::lock_guard guard(mutex_);
  // Nothing is buffered, so a sync only checks the descriptor.
  return open_.count(fd) ? 0 : fail(EBADF);
}

int MemoryEnv::fchmod(int fd, mode_t mode) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return fail(EBADF);
  // Any open descriptor may change the mode, with no owner or privilege check.
  it->second->node->mode = mode & 07777;
  return 0;
}

int MemoryEnv::fchown(int fd, uid_t owner, gid_t group) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return fail(EBADF);
  // Only a privileged env may change owner and group.
  if (!privileged()) return fail(EPERM);
  it->second->node->owner = owner;
  it->second->node->group = group;
  return 0;
}

int MemoryEnv::flock(int fd, int operation) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return fail(EBADF);
  Node& node = *it->second->node;
  // Unlocking a lock that another descriptor holds does nothing and still succeeds.
  if (operation & LOCK_UN) {
    if (node.lockedBy == fd) node.lockedBy = -1;
    return 0;
  }
  if (node.lockedBy != -1 && node.lockedBy != fd) {
    // One thread would wait for itself: a held lock is always refused.
    return fail((operation & LOCK_NB) ? EWOULDBLOCK : EDEADLK);
  }
  // Shared and exclusive requests take the same single lock, and a repeated call from the holder
  // succeeds.
  node.lockedBy = fd;
  return 0;
}

int MemoryEnv::close(int fd) {
  std::lock_guard guard(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return fail(EBADF);
  // Closing the holding descriptor frees its lock.
  if (it->second->node->lockedBy == fd) it->second->node->lockedBy = -1;
  open_.erase(it);
  return 0;
}

int MemoryEnv::stat(const std::string& path, struct stat* st) {
  // With no symbolic links, stat and lstat agree.
  return lstat(path, st);
}

int MemoryEnv::lstat(const std::string& path, struct stat* st) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return fail(ENOENT);
  fill(*node, st);
  return 0;
}

int MemoryEnv::access(const std::string& path, int mode) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return fail(ENOENT);
  if (privileged()) return 0;
  if ((mode & R_OK) && !(node->mode & S_IRUSR)) return fail(EACCES);
  if ((mode & W_OK) && !(node->mode & S_IWUSR)) return fail(EACCES);
  return 0;
}

int MemoryEnv::rename(const std::string& from, const std::string& to) {
  std::lock_guard guard(mutex_);
  const std::string source = normalPath(from);
  const std::string target = normalPath(to);
  std::shared_ptr<Node> node = find(source);
  if (!node) return fail(ENOENT);
  std::shared_ptr<Node> fromFolder = parentOf(source);
  std::shared_ptr<Node> toFolder = parentOf(target);
  if (!toFolder) return fail(ENOENT);
  // Both folders must be writable, and this comes before the same-path shortcut, so renaming a
  // path to itself can still fail with EACCES.
  if (!privileged() && (!(fromFolder->mode & S_IWUSR) || !(toFolder->mode & S_IWUSR)))
    return fail(EACCES);
  if (source == target) return 0;
  // A folder cannot move into its own subtree: /a to /a/b fails with EINVAL.
  if (node->folder && target.starts_with(source + "/")) return fail(EINVAL);
  // As rename(2): a folder replaces only an empty folder, a file only a file.
  if (std::shared_ptr<Node> replaced = find(target)) {
    if (node->folder && !replaced->folder) return fail(ENOTDIR);
    if (!node->folder && replaced->folder) return fail(EISDIR);
    if (replaced->folder && hasEntries(target)) return fail(ENOTEMPTY);
  }
  // Descendants are keyed by full path, so each is rekeyed under the target; they are gathered
  // first so that the loop does not meet the new keys again.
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
  // A replaced node is dropped by overwriting its key; descriptors still open on it keep it alive.
  nodes_.erase(source);
  nodes_[target] = node;
  touch(*fromFolder);
  touch(*toFolder);
  // The moved node takes the folders' new time as its change time instead of a tick of its own.
  node->changed = fromFolder->modified;
  return 0;
}

int MemoryEnv::unlink(const std::string& path) {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  if (!node) return fail(ENOENT);
  // Folders are removed only through rmdir.
  if (node->folder) return fail(EISDIR);
  std::shared_ptr<Node> folder = parentOf(path);
  if (!privileged() && !(folder->mode & S_IWUSR)) return fail(EACCES);
  nodes_.erase(normalPath(path));
  touch(*folder);
  return 0;
}

int MemoryEnv::mkdir(const std::string& path, mode_t mode) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  if (find(key)) return fail(EEXIST);
  std::shared_ptr<Node> parent = parentOf(key);
  if (!parent) return fail(ENOENT);
  if (!parent->folder) return fail(ENOTDIR);
  if (!privileged() && !(parent->mode & S_IWUSR)) return fail(EACCES);
  auto node = std::make_shared<Node>();
  node->folder = true;
  node->mode = mode & 07777;
  node->inode = nextInode_++;
  touch(*node);
  touch(*parent);
  nodes_[key] = node;
  return 0;
}

int MemoryEnv::rmdir(const std::string& path) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  if (!node) return fail(ENOENT);
  if (!node->folder) return fail(ENOTDIR);
  // The root cannot be removed.
  if (key == "/") return fail(EBUSY);
  if (hasEntries(key)) return fail(ENOTEMPTY);
  std::shared_ptr<Node> parent = parentOf(key);
  if (!privileged() && !(parent->mode & S_IWUSR)) return fail(EACCES);
  nodes_.erase(key);
  touch(*parent);
  return 0;
}

int MemoryEnv::listFolder(const std::string& path, std::vector<std::string>& names) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  if (!node) return fail(ENOENT);
  if (!node->folder) return fail(ENOTDIR);
  names.clear();
  // The root's prefix is "/" alone, not "//".
  const std::string prefix = key == "/" ? "/" : key + "/";
  // The map is sorted, so the entries under a folder form one run from lower_bound(prefix); only
  // names with no further slash are direct children: under /a, /a/b is listed and /a/b/c is not.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string rest = it->first.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
  }
  return 0;
}

// Without links, the real path of an existing path is its normal form.
int MemoryEnv::realPath(const std::string& path, std::string& resolved) {
  std::lock_guard guard(mutex_);
  if (!find(path)) return fail(ENOENT);
  resolved = normalPath(path);
  return 0;
}

void MemoryEnv::makeFolders(const std::string& path) {
  const std::string key = normalPath(path);
  if (key == "/") return;
  // Parents are made first by recursion, and the lock is taken only after it returns, so no level
  // holds it while a deeper one takes it.
  makeFolders(folderOf(key));
  std::lock_guard guard(mutex_);
  if (find(key)) return;
  auto node = std::make_shared<Node>();
  node->folder = true;
  node->mode = 0755;
  node->inode = nextInode_++;
  touch(*node);
  // The parent's times are left alone, unlike in mkdir.
  nodes_[key] = node;
}

void MemoryEnv::writeFile(const std::string& path, std::string_view bytes) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  // A new file gets mode 0644, and its folder is not checked to exist.
  if (!node) {
    node = std::make_shared<Node>();
    node->mode = 0644;
    node->inode = nextInode_++;
    nodes_[key] = node;
  }
  node->bytes.assign(bytes);
  touch(*node);
}

std::string MemoryEnv::readFile(const std::string& path) const {
  std::lock_guard guard(mutex_);
  std::shared_ptr<Node> node = find(path);
  return node && !node->folder ? node->bytes : std::string();
}

bool MemoryEnv::exists(const std::string& path) const {
  std::lock_guard guard(mutex_);
  return find(path) != nullptr;
}

void MemoryEnv::setMode(const std::string& path, mode_t mode) {
  std::lock_guard guard(mutex_);
  if (std::shared_ptr<Node> node = find(path)) node->mode = mode & 07777;
}

void MemoryEnv::removeFolder(const std::string& path) {
  std::lock_guard guard(mutex_);
  const std::string key = normalPath(path);
  std::shared_ptr<Node> node = find(key);
  // Does nothing for a missing path, a file or a folder with entries.
  if (!node || !node->folder || hasEntries(key)) return;
  nodes_.erase(key);
}

// Called with the mutex held; the root has entries whenever any node besides itself exists.
bool MemoryEnv::hasEntries(const std::string& folder) const {
  if (folder == "/") return nodes_.size() > 1;
  const std::string prefix = folder + "/";
  // The first key at or after "folder/" starts with it exactly when the folder has an entry.
  auto it = nodes_.lower_bound(prefix);
  return it != nodes_.end() && it->first.starts_with(prefix);
}

// Counts the descriptors not yet closed.
std::size_t MemoryEnv::openDescriptors() const {
  std::lock_guard guard(mutex_);
  return open_.size();
}

}  // namespace sobesednik
