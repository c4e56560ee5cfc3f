#include "base_save.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "base_file_error.h"
#include "base_names.h"
#include "paths.h"
#include "rtf_writer.h"

namespace sobesednik {
namespace {

using Kind = BaseFileError::Kind;
using Code = Status::Code;

// Writes `lines` as the file `name` is kept: plain text or RTF.
Status writeDocument(WritableFile& file, std::string_view name,
                     const std::vector<std::string>& lines) {
  Status status;
  if (savedAsPlainText(name)) {
    for (const std::string& line : lines) {
      if (status.ok()) status = file.append(line);
      if (status.ok()) status = file.append("\r\n");
    }
    return status;
  }
  try {
    writeRtfLines(lines, [&](std::string_view piece) {
      status = file.append(piece);
      return status.ok();
    });
  } catch (const std::bad_alloc&) {
    return Status::failure(Code::kNoMemory, "", "out of memory");
  }
  return status;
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
// off) gives way to the next.
Status createTemporary(Env& env, const std::string& target, std::string& temporary,
                       std::unique_ptr<WritableFile>* file) {
  constexpr int kNamesTried = 100;
  for (int tried = 1;; ++tried) {
    temporary = temporaryNameFor(env, target);
    Status status = env.newWritableFile(temporary, file);
    if (status.code() != Code::kAlreadyExists || tried == kNamesTried) return status;
  }
}

}  // namespace

ProcessId saverOfTemporary(std::string_view name, std::string_view target) {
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
  return std::stoll(std::string(name.substr(0, dot)));
}

namespace {

// Removes the temporary files that saves of `target` left when their process
// was killed: those whose process no longer runs. A temporary file of a
// running process, this one included, may be in use and stays.
void removeDeadTemporaries(Env& env, const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string name = fileOf(target);
  std::vector<std::string> entries;
  if (!env.listFolder(folder, &entries).ok()) return;
  for (const std::string& entry : entries) {
    const ProcessId saver = saverOfTemporary(entry, name);
    if (saver > 0 && saver != env.processId() && env.processEnded(saver))
      (void)env.deleteFile(joinedPath(folder, entry));  // another program may have been quicker
  }
}

// The target truncated and written where it stands, for a folder that
// refuses new files.
std::optional<FileIdentity> saveInPlace(Env& env, const std::string& target, std::string_view name,
                                        const std::vector<std::string>& lines) {
  std::unique_ptr<WritableFile> file;
  if (Status opened = env.reopenTruncated(target, &file); !opened.ok())
    throw BaseFileError(Kind::kCannotCreate, name, target, std::move(opened));
  FileInfo written;
  Status status = writeDocument(*file, name, lines);
  if (status.ok()) status = file->sync();
  if (status.ok()) status = file->info(&written);
  Status closed = file->close();
  if (status.ok()) status = std::move(closed);
  if (!status.ok()) throw BaseFileError(Kind::kSaveStream, name, target, std::move(status));
  return written.identity;
}

}  // namespace

PreparedSave prepareBaseSave(Env& env, const std::string& path, std::string_view name,
                             const std::vector<std::string>& lines) {
  PreparedSave save;
  save.env_ = &env;
  save.name_ = std::string(name);
  save.target_ = path;
  FileInfo link;
  if (env.linkInfo(path, &link).ok() && link.kind == FileInfo::Kind::kSymbolicLink) {
    std::string real;
    if (env.realPath(path, &real).ok()) save.target_ = real;
  }

  // A file that exists must be a regular file that may be written.
  FileInfo old;
  const bool exists = env.fileInfo(save.target_, &old).ok();
  if (exists && old.kind != FileInfo::Kind::kFile)
    throw BaseFileError(Kind::kCannotCreate, name, path,
                        Status::failure(Code::kNotAFile, save.target_, "not a regular file"));
  if (exists && (!old.writable || !env.canWrite(save.target_)))
    throw BaseFileError(Kind::kCannotCreate, name, path,
                        Status::failure(Code::kPermissionDenied, save.target_, "read-only file"));

  std::unique_ptr<WritableFile> file;
  const Status created = createTemporary(env, save.target_, save.temporary_, &file);
  if (!created.ok()) {
    save.temporary_.clear();
    if (exists && created.code() == Code::kPermissionDenied) {
      save.inPlace_ = &lines;  // written when the save is put in place
      return save;
    }
    throw BaseFileError(Kind::kCannotCreate, name, path, created);
  }

  Status status = writeDocument(*file, name, lines);
  if (status.ok() && exists) status = file->copyAccessFrom(old);
  FileInfo made;
  if (status.ok()) status = file->sync();
  if (status.ok()) status = file->info(&made);
  Status closed = file->close();
  if (status.ok()) status = std::move(closed);
  if (!status.ok())
    throw BaseFileError(Kind::kSaveStream, name, path,
                        std::move(status));  // ~PreparedSave removes it
  save.made_ = made.identity;
  return save;
}

PreparedSave::PreparedSave(PreparedSave&& other) noexcept
    : env_(other.env_),
      name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      inPlace_(other.inPlace_),
      made_(other.made_) {
  other.temporary_.clear();
  other.inPlace_ = nullptr;
}

PreparedSave::~PreparedSave() {
  if (!temporary_.empty()) (void)env_->deleteFile(temporary_);
}

std::optional<FileIdentity> PreparedSave::commit() {
  if (inPlace_ != nullptr) {
    const std::vector<std::string>& lines = *inPlace_;
    inPlace_ = nullptr;
    return saveInPlace(*env_, target_, name_, lines);
  }
  if (Status renamed = env_->rename(temporary_, target_); !renamed.ok())
    throw BaseFileError(Kind::kSaveStream, name_, target_, std::move(renamed));
  temporary_.clear();
  (void)env_->syncFolder(folderOf(target_));  // the rename is made; its flush is best effort
  removeDeadTemporaries(*env_, target_);

  // The rename changed the file's change time; it is still the file made.
  FileInfo now;
  if (!env_->fileInfo(target_, &now).ok() || now.identity.fileNumber != made_.fileNumber ||
      now.identity.device != made_.device)
    return std::nullopt;
  return now.identity;
}

std::optional<FileIdentity> saveBaseFile(Env& env, const std::string& path, std::string_view name,
                                         const std::vector<std::string>& lines) {
  return prepareBaseSave(env, path, name, lines).commit();
}

}  // namespace sobesednik
