// Saving a whole Base file as RTF.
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
// with `lines` as one RTF document. A symbolic link is followed: the file it
// points to is replaced and the link stays. The permissions (and, for root,
// the owner) of the old file are kept. Returns the identity of the file as
// written, or nullopt when it cannot be known.
// Throws BaseFileError: kCannotCreate when the folder is missing, or the
// target is read-only (no write permission bit, also for root) or no regular
// file, or neither a new file nor the target can be written; kSaveStream
// when writing, flushing or renaming fails. On any failure of an atomic save
// the old file is unchanged and no temporary file stays; a save in place cut
// off by a failure leaves what it wrote. A save that completes also removes
// the temporary files that saves of the same file left when their process
// was killed.
std::optional<FileIdentity> saveBaseFile(Env& env, const std::string& path, std::string_view name,
                                         const std::vector<std::string>& lines);

}  // namespace sobesednik
