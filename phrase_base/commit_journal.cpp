#include "commit_journal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "base_names.h"
#include "base_save.h"
#include "paths.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

// The journal: a first line naming it, then each name ended by a NUL byte,
// then a last line that shows it whole. Version 1 named absolute paths;
// version 2 names bare file names in the journal's folder.
constexpr std::string_view kHeadOfPaths = "sobesednik commit 1\n";
constexpr std::string_view kHead = "sobesednik commit 2\n";
constexpr std::string_view kTail = "end\n";
constexpr std::string_view kJournalName = ".commit";
constexpr std::string_view kAsideSuffix = ".not-ours";
constexpr int kAsideNamesTried = 100;

// "W1.Dat" of "Base\\W1.Dat".
constexpr std::string_view bare(std::string_view name) {
  return name.substr(name.find('\\') + 1);
}
constexpr std::array<std::string_view, 6> kBaseFiles = {
    bare(kWordsDat), bare(kW1Dat), bare(kW2Dat), bare(kPovtorDat), bare(kXDat), bare(kPauseDat),
};

// Whether `name` is a name of a file in a folder and nothing more: no
// separator, no drive or stream (":"), no step up or in place, no control
// character.
bool isBareName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

bool isBaseFile(std::string_view name) {
  return std::any_of(kBaseFiles.begin(), kBaseFiles.end(),
                     [&](std::string_view file) { return equalsIgnoringAsciiCase(name, file); });
}

// The bare name that `name` of a journal of version `paths` (absolute paths)
// or 2 stands for in the folder `base`; empty when it stands for none.
std::string_view bareNameIn(std::string_view name, std::string_view base, bool paths) {
  if (paths) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos || !isAbsolutePath(name)) return {};
    if (!equalsIgnoringAsciiCase(name.substr(0, slash), base)) return {};
    name.remove_prefix(slash + 1);
  }
  return isBareName(name) ? name : std::string_view();
}

std::string encode(const std::vector<CommitRename>& renames) {
  std::string text(kHead);
  for (const auto& [from, to] : renames) {
    text += from;
    text += '\0';
    text += to;
    text += '\0';
  }
  text += kTail;
  return text;
}

// Reads the journal at `path` into `text` when it is a regular file of at
// most kCommitJournalLimit bytes; false otherwise, or when it cannot be read.
bool readJournalFile(Env& env, const std::string& path, std::string& text) {
  std::unique_ptr<ReadableFile> file;
  if (!env.newReadableFile(path, &file).ok()) return false;
  FileInfo info;
  if (!file->info(&info).ok() || info.kind != FileInfo::Kind::kFile ||
      info.size > kCommitJournalLimit)
    return false;
  text.resize(kCommitJournalLimit + 1);
  std::size_t got = 0;
  if (!file->read(text.data(), text.size(), &got).ok()) return false;
  text.resize(got);
  return got <= kCommitJournalLimit;
}

// Whether every new file that `renames` names in `base` is, where it still
// is, a regular file of its own: never a link, a folder or a device.
bool newFilesAreFiles(Env& env, const std::string& base, const std::vector<CommitRename>& renames) {
  return std::all_of(renames.begin(), renames.end(), [&](const CommitRename& rename) {
    FileInfo info;
    const Status status = env.linkInfo(joinedPath(base, rename.first), &info);
    if (status.code() == Code::kNotFound) return true;  // renamed before the cut
    return status.ok() && info.kind == FileInfo::Kind::kFile;
  });
}

// Gives the journal at `journal` a name that says it is not ours.
CutOffCommit::Foreign setAside(Env& env, const std::string& journal) {
  CutOffCommit::Foreign foreign{journal, {}, {}};
  for (int tried = 1; tried <= kAsideNamesTried; ++tried) {
    std::string aside = journal + std::string(kAsideSuffix);
    if (tried > 1) aside += "." + std::to_string(tried);
    FileInfo taken;
    const Status free = env.linkInfo(aside, &taken);
    if (free.ok()) continue;
    if (free.code() != Code::kNotFound) {
      foreign.moveFailure = free;
      return foreign;
    }
    foreign.moveFailure = env.rename(journal, aside);
    if (foreign.moveFailure.ok()) {
      foreign.asideAs = std::move(aside);
      (void)env.syncFolder(folderOf(journal));
    }
    return foreign;
  }
  foreign.moveFailure = Status::failure(Code::kAlreadyExists, journal + std::string(kAsideSuffix),
                                        "every name to set it aside is taken");
  return foreign;
}

}  // namespace

std::string commitJournalPath(const std::string& base) {
  return joinedPath(base, kJournalName);
}

std::optional<std::vector<CommitRename>> readCommitJournal(std::string_view text,
                                                           std::string_view base) {
  if (text.size() > kCommitJournalLimit || !text.ends_with(kTail)) return std::nullopt;
  bool paths = false;
  if (text.starts_with(kHeadOfPaths)) {
    paths = true;
  } else if (!text.starts_with(kHead)) {
    return std::nullopt;
  }
  text.remove_prefix(kHead.size());
  if (text.size() < kTail.size()) return std::nullopt;
  text.remove_suffix(kTail.size());
  std::vector<std::string_view> names;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view name = bareNameIn(text.substr(0, end), base, paths);
    if (name.empty()) return std::nullopt;
    names.push_back(name);
    text.remove_prefix(end + 1);
  }
  if (names.empty() || names.size() % 2 != 0 || names.size() > 2 * kBaseFiles.size())
    return std::nullopt;
  std::vector<CommitRename> renames;
  for (std::size_t i = 0; i < names.size(); i += 2) {
    const std::string_view from = names[i];
    const std::string_view to = names[i + 1];
    if (!isBaseFile(to) || saverOfTemporary(from, to) == 0) return std::nullopt;
    for (const CommitRename& earlier : renames)
      if (equalsIgnoringAsciiCase(earlier.second, to)) return std::nullopt;
    renames.emplace_back(from, to);
  }
  return renames;
}

Status writeCommitJournal(Env& env, const std::string& base,
                          const std::vector<CommitRename>& renames) {
  static std::atomic<unsigned> counter{0};
  const std::string journal = commitJournalPath(base);
  const std::string made =
      journal + "." + std::to_string(env.processId()) + "." + std::to_string(counter++) + ".tmp";
  std::unique_ptr<WritableFile> file;
  Status status = env.newWritableFile(made, &file);
  if (!status.ok()) return status;
  status = file->append(encode(renames));
  if (status.ok()) status = file->sync();
  Status closed = file->close();
  if (status.ok()) status = std::move(closed);
  if (status.ok()) status = env.rename(made, journal);
  if (!status.ok()) {
    (void)env.deleteFile(made);
    return status;
  }
  (void)env.syncFolder(base);  // best effort, as for every rename of a save
  return {};
}

Status removeCommitJournal(Env& env, const std::string& base) {
  Status status = env.deleteFile(commitJournalPath(base));
  if (status.code() == Code::kNotFound) return {};
  if (status.ok()) (void)env.syncFolder(base);
  return status;
}

CutOffCommit completeCutOffCommit(Env& env, const std::string& base) {
  CutOffCommit result;
  const std::string journal = commitJournalPath(base);
  FileInfo found;
  const Status there = env.linkInfo(journal, &found);
  if (there.code() == Code::kNotFound || there.code() == Code::kNotAFolder) return result;
  if (!there.ok()) {
    result.status = there;
    return result;
  }
  std::string text;
  std::optional<std::vector<CommitRename>> renames;
  if (found.kind == FileInfo::Kind::kFile && readJournalFile(env, journal, text))
    renames = readCommitJournal(text, base);
  if (!renames || !newFilesAreFiles(env, base, *renames)) {
    result.foreign = setAside(env, journal);
    return result;
  }
  for (const auto& [from, to] : *renames) {
    const std::string source = joinedPath(base, from);
    FileInfo info;
    if (env.linkInfo(source, &info).code() == Code::kNotFound) continue;  // renamed before the cut
    result.status = env.rename(source, joinedPath(base, to));
    if (!result.status.ok()) {
      result.failedTarget = to;
      return result;
    }
  }
  (void)env.syncFolder(base);
  result.status = removeCommitJournal(env, base);
  return result;
}

}  // namespace sobesednik
