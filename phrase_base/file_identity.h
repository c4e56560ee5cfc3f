// The identity of one version of a file: the device and file number that
// name it, its size and its modification and change times. Two looks at a
// file with the same identity saw the same bytes, unless the file was
// written again within the grain of its times.
#pragma once

#include <cstdint>

namespace sobesednik {

struct FileIdentity {
  std::uint64_t device = 0;      // the file system (volume) that holds the file
  std::uint64_t fileNumber = 0;  // the file within it (inode, file index)
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since 1970
  std::int64_t changedNs = 0;   // the last change of content or attributes, likewise

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace sobesednik
