/*
 * Writes a buffer whole through an Env's descriptor calls, and flushes a folder's entries,
 * ignoring any failure of the flush.
 */
#include "env_io.h"

#include <fcntl.h>

#include <cerrno>

namespace sobesednik {

bool writeAll(Env& env, int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t done = env.write(fd, data.data(), data.size());
    if (done < 0 && errno == EINTR) continue;
    // A write that takes nothing would loop forever; EIO sets errno for the caller.
    if (done == 0) errno = EIO;
    if (done <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

void flushFolder(Env& env, const std::string& path) {
  const int fd = env.open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  env.fsync(fd);
  env.close(fd);
}

}  // namespace sobesednik
