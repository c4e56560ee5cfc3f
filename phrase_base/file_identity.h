// The identity of one version of a file: device, inode, size, modification
// and change times. Two stats with the same identity saw the same bytes,
// unless the file was written again within the grain of its times.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace sobesednik {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileIdentity of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    auto same = [](const timespec& x, const timespec& y) {
      return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           same(a.modified, b.modified) && same(a.changed, b.changed);
  }
};

}  // namespace sobesednik
