// Saving a whole Base file as RTF (Name.Dat as plain text: savedAsPlainText
// in base_names.h).
//
// A save is atomic: the new content goes to a temporary file in the same
// folder, is flushed to disk and renamed over the target, so that the file
// holds either its old or its new content, whatever happens during the save.
// Only where the folder refuses a new file but the file itself may be
// written is the file truncated and written in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "env.h"
#include "file_identity.h"

namespace sobesednik {

// Replaces the content of the file at `path`, which the system calls `name`,
// with `lines` as one RTF document (as plain text for Name.Dat). A symbolic link is followed: the
// file it points to is replaced and the link stays. The permissions (and, for root, the owner) of
// the old file are kept. Returns the identity of the file as written, or nullopt when it cannot be
// known. Throws BaseFileError: kCannotCreate when the folder is missing, or the target is read-only
// (no write permission bit, also for root) or no regular file, or neither a new file nor the target
// can be written; kSaveStream when writing, flushing or renaming fails. On any failure of an atomic
// save the old file is unchanged and no temporary file stays; a save in place cut off by a failure
// leaves what it wrote. A save that completes also removes the temporary files that saves of the
// same file left when their process was killed.
std::optional<FileIdentity> saveBaseFile(Env& env, const std::string& path, std::string_view name,
                                         const std::vector<std::string>& lines);

// The process id in the name `name` of a temporary file of a save of the
// file named `target` (".Words.Dat.<pid>.<n>.tmp" for "Words.Dat", the
// target's letter case kept), or 0 when `name` is no such file name.
// Example: saverOfTemporary(".W1.Dat.42.0.tmp", "W1.Dat") == 42.
ProcessId saverOfTemporary(std::string_view name, std::string_view target);

// The first half of a save, for saving several files together: the new
// content written to its temporary file and flushed, the old file untouched.
// commit() puts it in place; a PreparedSave destroyed without a commit
// removes its temporary file, and the old file stays as it was.
class PreparedSave {
 public:
  PreparedSave(PreparedSave&& other) noexcept;
  PreparedSave& operator=(PreparedSave&&) = delete;
  ~PreparedSave();

  // Renames the new content over the file (or, in a folder that refuses new
  // files, writes it in place) and returns its identity as saveBaseFile does.
  // Throws BaseFileError kSaveStream (kCannotCreate in place).
  std::optional<FileIdentity> commit();

  // Whether the content is written in place at commit (a folder that
  // refuses new files); such a save has no temporary file.
  bool inPlace() const { return inPlace_ != nullptr; }
  // The temporary file that holds the new content, and the file it replaces.
  const std::string& temporary() const { return temporary_; }
  const std::string& target() const { return target_; }

  // Gives up the commit but leaves the temporary file, which a commit
  // journal names and the next lock of the folder puts in place.
  void leaveForJournal() { temporary_.clear(); }

 private:
  friend PreparedSave prepareBaseSave(Env&, const std::string&, std::string_view,
                                      const std::vector<std::string>&);
  PreparedSave() = default;

  Env* env_ = nullptr;
  std::string name_;
  std::string target_;
  std::string temporary_;                              // empty once committed or abandoned
  const std::vector<std::string>* inPlace_ = nullptr;  // lines to write in place at commit
  FileIdentity made_;                                  // the temporary file as written
};

// Prepares the save of `lines` to the file at `path` (see saveBaseFile);
// `lines` must outlive the commit. Throws BaseFileError as saveBaseFile does,
// before anything is put in place.
PreparedSave prepareBaseSave(Env& env, const std::string& path, std::string_view name,
                             const std::vector<std::string>& lines);

}  // namespace sobesednik
