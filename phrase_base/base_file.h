// Reading and writing a whole Base file by the name the system gives it.
//
// A load takes plain text or RTF. A save always writes RTF, and is atomic: the
// new content goes to a temporary file in the same folder, is flushed to disk
// and renamed over the target, so that the file holds either its old or its
// new content, whatever happens during the save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"

namespace sobesednik {

// The lines of the file that the system calls `name` ("Base\\Words.Dat").
// Throws BaseFileError: kCannotOpen when the file is missing, is no regular
// file or cannot be opened; kLoadStream when reading it fails.
std::vector<std::string> loadBaseFile(std::string_view name, FileIo& io = defaultFileIo());

// Replaces the content of the file that the system calls `name` with `lines`,
// as one RTF document. A symbolic link is followed: the file it points to is
// replaced and the link stays. The permissions of the old file are kept.
// Throws BaseFileError: kCannotCreate when the folder is missing or not
// writable, or the target is read-only (no write permission bit, also for
// root) or no regular file; kSaveStream when writing, flushing or renaming
// fails. On any failure the old file is unchanged and no temporary file stays.
// A save that completes also removes the temporary files that saves of the
// same file left when their process was killed (the process no longer runs).
void saveBaseFile(std::string_view name, const std::vector<std::string>& lines,
                  FileIo& io = defaultFileIo());

// The lines of a Base file's content: RTF when it begins with "{\rtf",
// plain text otherwise.
std::vector<std::string> decodeBaseFile(std::string_view content);

}  // namespace sobesednik
