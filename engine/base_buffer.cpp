/*
 * Keeps a LineList in step with one Base file, and skips a re-read when the file's stat identity
 * has not moved. load turns the name into a path and asks stillMatches first. Otherwise it forgets
 * the stamp, reads through the list and stamps the file before and after the read. save stamps the
 * file it just wrote. Every edit clears the stamp, so the next load reads the file again.
 */
#include "base_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "base_names.h"

namespace sobesednik {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// Both times must match to the nanosecond; the change time also moves when only the file's
// metadata changes, which size and modification time would miss.
bool BaseBuffer::FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

BaseBuffer::BaseBuffer(FileIo& io) : io_(io), list_(io) {}

std::optional<BaseBuffer::FileStamp> BaseBuffer::stampOfPath(const std::string& path) {
  struct stat st {};
  // A path that cannot be stated, or that is not a regular file, gives no stamp, so neither load
  // nor save remembers it.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool BaseBuffer::writtenRecently(const FileStamp& stamp) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long nowNs = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  const long long modifiedNs =
      static_cast<long long>(stamp.modified.tv_sec) * 1'000'000'000 + stamp.modified.tv_nsec;
  // With now at 10.000 s and the file modified at 9.950 s, 9.95e9 exceeds 10.0e9 − 1e8 = 9.9e9, so
  // the file counts as recent and is not remembered.
  return modifiedNs > nowNs - kRecentWriteNanoseconds;
}

bool BaseBuffer::stillMatches(const std::string& path) const {
  // No remembered stamp, or a different path for the same name, means a full load.
  if (!stamp_ || path != path_) return false;
  // Opened as a load opens it, so that a file that cannot be read is read
  // again by the full load and fails there.
  int fd = io_.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim} == *stamp_;
  io_.close(fd);
  return same;
}

void BaseBuffer::load(std::string_view name) {
  const std::string path = resolveBaseName(name).string();
  if (stillMatches(path)) return;
  // Forgotten before the read, so that when list_.load throws, no identity stays attached to
  // content that may be old.
  forget();
  std::optional<FileStamp> before = stampOfPath(path);
  list_.load(name);
  std::optional<FileStamp> after = stampOfPath(path);
  // Remembered only when the file stood still while it was read and was not
  // written in the last moments.
  if (before && after && *before == *after && !writtenRecently(*after)) {
    path_ = path;
    stamp_ = after;
  }
}

void BaseBuffer::save(std::string_view name) {
  // Cleared first, so that a save that throws leaves no stamp of a file it may have half written.
  forget();
  list_.save(name);
  const std::string path = resolveBaseName(name).string();
  if (std::optional<FileStamp> after = stampOfPath(path)) {
    path_ = path;
    stamp_ = after;
  }
}

void BaseBuffer::add(std::string text) {
  // Any edit makes the content differ from the file, so the next load must read the file again.
  forget();
  list_.add(std::move(text));
}

void BaseBuffer::remove(std::size_t i) {
  forget();
  list_.remove(i);
}

}  // namespace sobesednik
