#include "base_location.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base_names.h"
#include "env_io.h"
#include "fd_guard.h"
#include "paths.h"

namespace sobesednik {
namespace {

using Kind = BaseLocationError::Kind;

constexpr std::string_view kAppFolder = "sobesednik";
constexpr std::string_view kCopyPrefix = ".Base.";
constexpr std::string_view kCopySuffix = ".new";
constexpr mode_t kDataFolderMode = 0700;  // as the XDG base directory rules ask
constexpr std::size_t kCopyBuffer = 64 * 1024;

bool isAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

bool isFolder(Env& env, const std::string& path) {
  struct stat st {};
  return env.stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The Base folder in `location` as BaseFolder would resolve it, when it is
// a folder.
std::optional<std::string> baseFolderIn(Env& env, const std::string& location) {
  std::string base = resolveBaseName(env, location, kBaseFolder);
  if (!isFolder(env, base)) return std::nullopt;
  return base;
}

// A failure of a file-system call, with its errno.
struct Failed {
  int errorNumber;
};

[[noreturn]] void fail() {
  throw Failed{errno != 0 ? errno : EIO};
}

// A descriptor whose close must succeed.
class Fd : public FdGuard {
 public:
  using FdGuard::FdGuard;
  void close() {
    if (!FdGuard::close()) fail();
  }
};

// Makes `path` and every missing folder above it.
void makeFolders(Env& env, const std::string& path) {
  std::string prefix;
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    prefix = path.substr(0, end);
    start = end + 1;
    if (isFolder(env, prefix)) continue;
    if (env.mkdir(prefix, kDataFolderMode) == 0) continue;
    if (errno != EEXIST) fail();
    if (isFolder(env, prefix)) continue;  // made by another program meanwhile
    errno = ENOTDIR;
    fail();
  }
}

// Copies the file `from` to the new file `to` and flushes it to disk.
void copyFile(Env& env, const std::string& from, const std::string& to) {
  Fd in(env, env.open(from, O_RDONLY | O_CLOEXEC, 0));
  if (in.get() < 0) fail();
  Fd out(env, env.open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (out.get() < 0) fail();
  std::vector<char> buffer(kCopyBuffer);
  for (;;) {
    const ssize_t got = env.read(in.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail();
    if (got == 0) break;
    if (!writeAll(env, out.get(), std::string_view(buffer.data(), static_cast<std::size_t>(got))))
      fail();
  }
  if (env.fsync(out.get()) != 0) fail();
  out.close();
}

// Removes the folder `path` and everything in it, as far as it can.
void removeTree(Env& env, const std::string& path) {
  std::vector<std::string> names;
  if (env.listFolder(path, names) == 0) {
    for (const std::string& name : names) {
      const std::string entry = joinedPath(path, name);
      struct stat st {};
      if (env.lstat(entry, &st) == 0 && S_ISDIR(st.st_mode))
        removeTree(env, entry);
      else
        env.unlink(entry);
    }
  }
  env.rmdir(path);
}

// The process id in the name of a copy in the making (".Base.<pid>.new"),
// or 0 when `name` is none.
pid_t makerOfCopy(std::string_view name) {
  if (!name.starts_with(kCopyPrefix) || !name.ends_with(kCopySuffix)) return 0;
  name.remove_prefix(kCopyPrefix.size());
  name.remove_suffix(kCopySuffix.size());
  if (name.empty() || name.size() > 9) return 0;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return static_cast<pid_t>(std::stol(std::string(name)));
}

// Removes the copies that programs left in `location` when they were killed
// while copying, and an old one under this process's own id.
void removeDeadCopies(Env& env, const std::string& location) {
  std::vector<std::string> names;
  if (env.listFolder(location, names) != 0) return;
  for (const std::string& name : names) {
    const pid_t maker = makerOfCopy(name);
    if (maker > 0 && (maker == env.processId() || env.processEnded(maker)))
      removeTree(env, joinedPath(location, name));
  }
}

// Copies the regular files of `starter` (hidden ones left out) into a new
// folder beside `base` and renames it to `base`. Returns whether this call
// made the base; false when another program made it meanwhile.
bool makeFromStarter(Env& env, const std::string& location, const std::string& base,
                     const std::string& starter) {
  makeFolders(env, location);
  removeDeadCopies(env, location);
  const std::string copy =
      joinedPath(location, std::string(kCopyPrefix) + std::to_string(env.processId()) +
                               std::string(kCopySuffix));
  if (env.mkdir(copy, 0777) != 0) fail();
  try {
    std::vector<std::string> names;
    if (env.listFolder(starter, names) != 0) fail();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      struct stat st {};
      if (name.starts_with('.') || env.stat(joinedPath(starter, name), &st) != 0 ||
          !S_ISREG(st.st_mode))
        continue;
      copyFile(env, joinedPath(starter, name), joinedPath(copy, name));
    }
    flushFolder(env, copy);
    if (env.rename(copy, base) != 0) {
      // A folder replaces only an empty one: another program was quicker.
      if ((errno == ENOTEMPTY || errno == EEXIST) && isFolder(env, base)) {
        removeTree(env, copy);
        return false;
      }
      fail();
    }
  } catch (const Failed&) {
    removeTree(env, copy);
    throw;
  }
  flushFolder(env, location);
  return true;
}

}  // namespace

BaseLocation locateBase(const BaseLocationInputs& inputs, Env& env) {
  BaseLocation where;
  if (isAbsolute(inputs.currentFolder)) {
    const std::string current = normalPath(inputs.currentFolder);
    if (std::optional<std::string> base = baseFolderIn(env, current)) {
      where.location = current;
      where.base = *base;
      return where;
    }
  }

  where.where = BaseLocation::Where::kPerUser;
  std::string dataHome;
  if (isAbsolute(inputs.xdgDataHome))
    dataHome = normalPath(inputs.xdgDataHome);
  else if (isAbsolute(inputs.home))
    dataHome = joinedPath(normalPath(inputs.home), ".local/share");
  if (dataHome.empty()) {
    where.location = inputs.currentFolder;
    where.base = joinedPath(inputs.currentFolder, kBaseFolder);
    where.error = BaseLocationError{Kind::kNoDataFolder, "", 0};
    return where;
  }

  where.location = joinedPath(dataHome, kAppFolder);
  where.base = resolveBaseName(env, where.location, kBaseFolder);
  struct stat st {};
  if (env.stat(where.base, &st) == 0) {
    if (!S_ISDIR(st.st_mode)) where.error = BaseLocationError{Kind::kNotAFolder, where.base, 0};
    return where;
  }

  where.base = joinedPath(where.location, kBaseFolder);
  if (!isFolder(env, inputs.starterBase)) {
    where.error = BaseLocationError{Kind::kNoStarterBase, inputs.starterBase, 0};
    return where;
  }
  try {
    where.made = makeFromStarter(env, where.location, where.base, inputs.starterBase);
    if (where.made) where.starterBase = inputs.starterBase;
  } catch (const Failed& failed) {
    where.error = BaseLocationError{Kind::kCannotMake, where.base, failed.errorNumber};
  }
  return where;
}

BaseLocation locateGivenBase(const std::string& folder, const std::string& currentFolder,
                             Env& env) {
  BaseLocation where;
  where.where = BaseLocation::Where::kGiven;
  const std::string given =
      normalPath(isAbsolute(folder) ? folder : joinedPath(currentFolder, folder));
  if (std::optional<std::string> base = baseFolderIn(env, given)) {
    where.location = given;
    where.base = *base;
    return where;
  }
  const std::filesystem::path path(given);
  if (path.has_parent_path() && path != path.root_path() &&
      equalsIgnoringAsciiCase(path.filename().string(), kBaseFolder) && isFolder(env, given)) {
    where.location = path.parent_path().generic_string();
    where.base = given;
    return where;
  }
  where.location = given;
  where.base = joinedPath(given, kBaseFolder);
  return where;
}

}  // namespace sobesednik
