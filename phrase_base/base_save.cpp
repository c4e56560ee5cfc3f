#include "base_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>

#include "base_file_error.h"
#include "env_io.h"
#include "fd_guard.h"
#include "paths.h"
#include "rtf_writer.h"

namespace sobesednik {
namespace {

using Kind = BaseFileError::Kind;

bool writeDocument(Env& env, int fd, const std::vector<std::string>& lines) {
  try {
    return writeRtfLines(lines, [&](std::string_view piece) { return writeAll(env, fd, piece); });
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Temporary files of a save of the file `name` are named
// ".<name>.<process id>.<number>.tmp"; this is their name up to the process id.
std::string temporaryPrefix(std::string_view name) {
  std::string prefix;
  prefix.reserve(name.size() + 2);
  prefix += '.';
  prefix += name;
  prefix += '.';
  return prefix;
}

std::string temporaryNameFor(Env& env, const std::string& target) {
  static std::atomic<unsigned> counter{0};
  std::string file = temporaryPrefix(fileOf(target));
  file += std::to_string(env.processId());
  file += '.';
  file += std::to_string(counter++);
  file += ".tmp";
  return joinedPath(folderOf(target), file);
}

// A new temporary file beside `target`, its name in `temporary`. A name that
// is taken (a save of an earlier process with the same process id was cut
// off) gives way to the next. -1 and errno on failure.
int createTemporary(Env& env, const std::string& target, std::string& temporary) {
  constexpr int kNamesTried = 100;
  for (int tried = 1;; ++tried) {
    temporary = temporaryNameFor(env, target);
    const int fd = env.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || tried == kNamesTried) return fd;
  }
}

// The process id in the name of a temporary file of a save of `target`
// (".Words.Dat.<pid>.<n>.tmp"), or 0 when `name` is none.
pid_t saverOfTemporary(std::string_view name, std::string_view target) {
  const std::string prefix = temporaryPrefix(target);
  if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
  name.remove_prefix(prefix.size());
  name.remove_suffix(4);
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size() || dot > 9) return 0;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(name.substr(0, dot)) || !digits(name.substr(dot + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

// Removes the temporary files that saves of `target` left when their process
// was killed: those whose process no longer runs. A temporary file of a
// running process, this one included, may be in use and stays.
void removeDeadTemporaries(Env& env, const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string name = fileOf(target);
  std::vector<std::string> entries;
  if (env.listFolder(folder, entries) != 0) return;
  for (const std::string& entry : entries) {
    const pid_t saver = saverOfTemporary(entry, name);
    if (saver > 0 && saver != env.processId() && env.processEnded(saver))
      env.unlink(folder + "/" + entry);
  }
}

// The target truncated and written where it stands, for a folder that
// refuses new files.
std::optional<FileIdentity> saveInPlace(Env& env, const std::string& target, std::string_view name,
                                        const std::vector<std::string>& lines) {
  FdGuard fd(env, env.open(target, O_WRONLY | O_TRUNC | O_CLOEXEC, 0));
  if (fd.get() < 0) throw BaseFileError(Kind::kCannotCreate, name);
  struct stat written {};
  bool saved = writeDocument(env, fd.get(), lines) && env.fsync(fd.get()) == 0 &&
               env.fstat(fd.get(), &written) == 0;
  saved = fd.close() && saved;
  if (!saved) throw BaseFileError(Kind::kSaveStream, name);
  return FileIdentity::of(written);
}

}  // namespace

PreparedSave prepareBaseSave(Env& env, const std::string& path, std::string_view name,
                             const std::vector<std::string>& lines) {
  PreparedSave save;
  save.env_ = &env;
  save.name_ = std::string(name);
  save.target_ = path;
  struct stat link {};
  if (env.lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
    std::string real;
    if (env.realPath(path, real) == 0) save.target_ = real;
  }

  // A file that exists must be a regular file that may be written.
  struct stat old {};
  const bool exists = env.stat(save.target_, &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        env.access(save.target_, W_OK) != 0)
      throw BaseFileError(Kind::kCannotCreate, name);
  }

  FdGuard fd(env, createTemporary(env, save.target_, save.temporary_));
  if (fd.get() < 0) {
    save.temporary_.clear();
    if (exists && (errno == EACCES || errno == EPERM)) {
      save.inPlace_ = &lines;  // written when the save is put in place
      return save;
    }
    throw BaseFileError(Kind::kCannotCreate, name);
  }

  bool written = writeDocument(env, fd.get(), lines);
  if (written && exists) {
    written = env.fchmod(fd.get(), old.st_mode & 07777) == 0;
    if (env.privileged()) (void)env.fchown(fd.get(), old.st_uid, old.st_gid);
  }
  struct stat made {};
  written = written && env.fsync(fd.get()) == 0 && env.fstat(fd.get(), &made) == 0;
  written = fd.close() && written;
  if (!written) throw BaseFileError(Kind::kSaveStream, name);  // ~PreparedSave removes it
  save.madeInode_ = made.st_ino;
  save.madeDevice_ = made.st_dev;
  return save;
}

PreparedSave::PreparedSave(PreparedSave&& other) noexcept
    : env_(other.env_),
      name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      inPlace_(other.inPlace_),
      madeInode_(other.madeInode_),
      madeDevice_(other.madeDevice_) {
  other.temporary_.clear();
  other.inPlace_ = nullptr;
}

PreparedSave::~PreparedSave() {
  if (!temporary_.empty()) env_->unlink(temporary_);
}

std::optional<FileIdentity> PreparedSave::commit() {
  if (inPlace_ != nullptr) {
    const std::vector<std::string>& lines = *inPlace_;
    inPlace_ = nullptr;
    return saveInPlace(*env_, target_, name_, lines);
  }
  if (env_->rename(temporary_, target_) != 0) throw BaseFileError(Kind::kSaveStream, name_);
  temporary_.clear();
  flushFolder(*env_, folderOf(target_));
  removeDeadTemporaries(*env_, target_);

  // The rename changed the file's change time; it is still the file made.
  struct stat now {};
  if (env_->stat(target_, &now) != 0 || now.st_ino != madeInode_ || now.st_dev != madeDevice_)
    return std::nullopt;
  return FileIdentity::of(now);
}

std::optional<FileIdentity> saveBaseFile(Env& env, const std::string& path, std::string_view name,
                                         const std::vector<std::string>& lines) {
  return prepareBaseSave(env, path, name, lines).commit();
}

}  // namespace sobesednik
