#include "base_location.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "base_names.h"
#include "paths.h"

namespace sobesednik {
namespace {

using Kind = BaseLocationError::Kind;
using Code = Status::Code;

constexpr std::string_view kAppFolder = "sobesednik";
// The folder of the per-user base in the user's application data (Windows).
constexpr std::string_view kAppDataFolder = "Sobesednik";
constexpr std::string_view kCopyPrefix = ".Base.";
constexpr std::string_view kCopySuffix = ".new";
constexpr std::size_t kCopyBuffer = 64 * 1024;

bool isFolder(Env& env, const std::string& path) {
  FileInfo info;
  return env.fileInfo(path, &info).ok() && info.kind == FileInfo::Kind::kFolder;
}

// The Base folder in `location` as BaseFolder would resolve it, when it is
// a folder.
std::optional<std::string> baseFolderIn(Env& env, const std::string& location) {
  std::string base = resolveBaseName(env, location, kBaseFolder);
  if (!isFolder(env, base)) return std::nullopt;
  return base;
}

// A failure of a file-system call on the way to the base.
struct Failed {
  Status status;
};

void check(Status status) {
  if (!status.ok()) throw Failed{std::move(status)};
}

// Makes `path` and every missing folder above it, for the user alone, as the
// XDG base directory rules ask. A name taken by something other than a
// folder fails the first folder made inside it.
void makeFolders(Env& env, const std::string& path) {
  std::string prefix;
  std::size_t start = std::max<std::size_t>(rootLength(path), 1);
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    prefix = path.substr(0, end);
    start = end + 1;
    if (isFolder(env, prefix)) continue;
    Status made = env.makeFolder(prefix, Env::FolderAccess::kOwnerOnly);
    if (made.code() != Code::kAlreadyExists) check(std::move(made));  // else made meanwhile
  }
}

// Copies the file `from` to the new file `to` and flushes it to disk.
void copyFile(Env& env, const std::string& from, const std::string& to) {
  std::unique_ptr<ReadableFile> in;
  check(env.newReadableFile(from, &in));
  std::unique_ptr<WritableFile> out;
  check(env.newWritableFile(to, &out));
  std::vector<char> buffer(kCopyBuffer);
  for (;;) {
    std::size_t got = 0;
    check(in->read(buffer.data(), buffer.size(), &got));
    if (got > 0) check(out->append(std::string_view(buffer.data(), got)));
    if (got < buffer.size()) break;
  }
  check(out->sync());
  check(out->close());
}

// Removes the folder `path` and everything in it, as far as it can.
void removeTree(Env& env, const std::string& path) {
  std::vector<std::string> names;
  if (env.listFolder(path, &names).ok()) {
    for (const std::string& name : names) {
      const std::string entry = joinedPath(path, name);
      FileInfo info;
      if (env.linkInfo(entry, &info).ok() && info.kind == FileInfo::Kind::kFolder)
        removeTree(env, entry);
      else
        (void)env.deleteFile(entry);
    }
  }
  (void)env.deleteFolder(path);
}

// The process id in the name of a copy in the making (".Base.<pid>.new"),
// or 0 when `name` is none.
ProcessId makerOfCopy(std::string_view name) {
  if (!name.starts_with(kCopyPrefix) || !name.ends_with(kCopySuffix)) return 0;
  name.remove_prefix(kCopyPrefix.size());
  name.remove_suffix(kCopySuffix.size());
  if (name.empty() || name.size() > 9) return 0;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return std::stoll(std::string(name));
}

// Removes the copies that programs left in `location` when they were killed
// while copying, and an old one under this process's own id.
void removeDeadCopies(Env& env, const std::string& location) {
  std::vector<std::string> names;
  if (!env.listFolder(location, &names).ok()) return;
  for (const std::string& name : names) {
    const ProcessId maker = makerOfCopy(name);
    if (maker > 0 && (maker == env.processId() || env.processEnded(maker)))
      removeTree(env, joinedPath(location, name));
  }
}

// Whether the file `name` of a starter base is the user's name, which a new
// base never takes: it would greet its user by someone else's name.
bool isNameFile(std::string_view name) {
  const std::string_view nameDat = kNameDat.substr(kNameDat.find('\\') + 1);
  return std::equal(name.begin(), name.end(), nameDat.begin(), nameDat.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// Copies the regular files of `starter` (hidden ones and Name.Dat left out)
// into a new folder beside `base` and renames it to `base`. Returns whether this call
// made the base; false when another program made it meanwhile.
bool makeFromStarter(Env& env, const std::string& location, const std::string& base,
                     const std::string& starter) {
  makeFolders(env, location);
  removeDeadCopies(env, location);
  const std::string copy =
      joinedPath(location, std::string(kCopyPrefix) + std::to_string(env.processId()) +
                               std::string(kCopySuffix));
  check(env.makeFolder(copy, Env::FolderAccess::kShared));
  try {
    std::vector<std::string> names;
    check(env.listFolder(starter, &names));
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      FileInfo info;
      if (name.starts_with('.') || isNameFile(name) ||
          !env.fileInfo(joinedPath(starter, name), &info).ok() ||
          info.kind != FileInfo::Kind::kFile)
        continue;
      copyFile(env, joinedPath(starter, name), joinedPath(copy, name));
    }
    (void)env.syncFolder(copy);
    Status renamed = env.rename(copy, base);
    // A folder replaces only an empty one: another program was quicker.
    if ((renamed.code() == Code::kNotEmpty || renamed.code() == Code::kAlreadyExists) &&
        isFolder(env, base)) {
      removeTree(env, copy);
      return false;
    }
    check(std::move(renamed));
  } catch (const Failed&) {
    removeTree(env, copy);
    throw;
  }
  (void)env.syncFolder(location);
  return true;
}

}  // namespace

BaseLocation locateBase(const BaseLocationInputs& inputs, Env& env) {
  BaseLocation where;
  if (isAbsolutePath(inputs.currentFolder)) {
    const std::string current = normalPath(inputs.currentFolder);
    if (std::optional<std::string> base = baseFolderIn(env, current)) {
      where.location = current;
      where.base = *base;
      return where;
    }
  }

  where.where = BaseLocation::Where::kPerUser;
  if (isAbsolutePath(inputs.appData)) {
    where.location = joinedPath(normalPath(inputs.appData), kAppDataFolder);
  } else if (isAbsolutePath(inputs.xdgDataHome)) {
    where.location = joinedPath(normalPath(inputs.xdgDataHome), kAppFolder);
  } else if (isAbsolutePath(inputs.home)) {
    where.location = joinedPath(joinedPath(normalPath(inputs.home), ".local/share"), kAppFolder);
  } else {
    where.location = inputs.currentFolder;
    where.base = joinedPath(inputs.currentFolder, kBaseFolder);
    where.error = BaseLocationError{Kind::kNoDataFolder, "", {}};
    return where;
  }

  where.base = resolveBaseName(env, where.location, kBaseFolder);
  FileInfo info;
  if (env.fileInfo(where.base, &info).ok()) {
    if (info.kind != FileInfo::Kind::kFolder)
      where.error = BaseLocationError{Kind::kNotAFolder, where.base, {}};
    return where;
  }

  where.base = joinedPath(where.location, kBaseFolder);
  if (!isFolder(env, inputs.starterBase)) {
    where.error = BaseLocationError{Kind::kNoStarterBase, inputs.starterBase, {}};
    return where;
  }
  try {
    where.made = makeFromStarter(env, where.location, where.base, inputs.starterBase);
    if (where.made) where.starterBase = inputs.starterBase;
  } catch (const Failed& failed) {
    where.error = BaseLocationError{Kind::kCannotMake, where.base, failed.status};
  }
  return where;
}

BaseLocation locateGivenBase(const std::string& folder, const std::string& currentFolder,
                             Env& env) {
  BaseLocation where;
  where.where = BaseLocation::Where::kGiven;
  const std::string given =
      normalPath(isAbsolutePath(folder) ? folder : joinedPath(currentFolder, folder));
  if (std::optional<std::string> base = baseFolderIn(env, given)) {
    where.location = given;
    where.base = *base;
    return where;
  }
  const std::filesystem::path path = fsPath(given);
  if (path.has_parent_path() && path != path.root_path() &&
      equalsIgnoringAsciiCase(pathText(path.filename()), kBaseFolder) && isFolder(env, given)) {
    where.location = pathText(path.parent_path());
    where.base = given;
    return where;
  }
  where.location = given;
  where.base = joinedPath(given, kBaseFolder);
  return where;
}

}  // namespace sobesednik
