// Writing through an Env: whole buffers, and the flush of a folder's entries.
#pragma once

#include <string>
#include <string_view>

#include "env.h"

namespace sobesednik {

// Writes all of `data` to `fd`, going on after short writes and EINTR.
// Returns false, with errno set, when a write fails.
bool writeAll(Env& env, int fd, std::string_view data);

// Flushes the entries of the folder `path` (a rename or new files in it) to
// disk, where the file system can; a failure changes nothing.
void flushFolder(Env& env, const std::string& path);

}  // namespace sobesednik
