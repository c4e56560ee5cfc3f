// What the Env tells of a file or folder: its kind, its size, whether it is
// marked writable, its access (copied as a whole to the file that replaces
// it) and its identity.
#pragma once

#include <cstdint>

#include "file_identity.h"

namespace sobesednik {

// Who may use a file and how, as the Env that described it keeps it (POSIX:
// permission bits, owner and group). Opaque to everyone else, who only hands
// it back to the Env (WritableFile::copyAccessFrom).
struct FileAccess {
  std::uint32_t permissions = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

struct FileInfo {
  enum class Kind { kFile, kFolder, kSymbolicLink, kOther };

  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
  // Some permission lets the file be written (POSIX: a write bit of owner,
  // group or others; Windows: no read-only attribute). Whether this process
  // may write it is Env::canWrite.
  bool writable = false;
  FileAccess access;
  FileIdentity identity;
};

}  // namespace sobesednik
