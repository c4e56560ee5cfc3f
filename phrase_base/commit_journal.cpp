#include "commit_journal.h"

#include <atomic>
#include <memory>
#include <string_view>

#include "paths.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

// The journal: a first line naming it, then each path ended by a NUL byte
// (a path may hold any other byte), then a last line that shows it whole.
constexpr std::string_view kHead = "sobesednik commit 1\n";
constexpr std::string_view kTail = "end\n";
constexpr std::string_view kJournalName = ".commit";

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

// The renames that `text` names; empty when it is no whole journal.
std::vector<CommitRename> decode(std::string_view text) {
  if (!text.starts_with(kHead) || !text.ends_with(kTail)) return {};
  text.remove_prefix(kHead.size());
  text.remove_suffix(kTail.size());
  std::vector<std::string> paths;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos || end == 0) return {};
    paths.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (paths.size() % 2 != 0) return {};
  std::vector<CommitRename> renames;
  for (std::size_t i = 0; i < paths.size(); i += 2)
    renames.emplace_back(std::move(paths[i]), std::move(paths[i + 1]));
  return renames;
}

Status readWhole(Env& env, const std::string& path, std::string& text) {
  std::unique_ptr<ReadableFile> file;
  Status status = env.newReadableFile(path, &file);
  if (!status.ok()) return status;
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    status = file->read(buffer, sizeof buffer, &got);
    if (!status.ok()) return status;
    if (got == 0) return {};
    text.append(buffer, got);
  }
}

}  // namespace

std::string commitJournalPath(const std::string& base) {
  return joinedPath(base, kJournalName);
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

Status completeCutOffCommit(Env& env, const std::string& base) {
  const std::string journal = commitJournalPath(base);
  std::string text;
  Status status = readWhole(env, journal, text);
  if (status.code() == Code::kNotFound || status.code() == Code::kNotAFolder) return {};
  if (!status.ok()) return status;
  for (const auto& [from, to] : decode(text)) {
    FileInfo info;
    if (!env.fileInfo(from, &info).ok()) continue;  // renamed before the cut
    status = env.rename(from, to);
    if (!status.ok()) return status;
    (void)env.syncFolder(folderOf(to));
  }
  return removeCommitJournal(env, base);
}

}  // namespace sobesednik
