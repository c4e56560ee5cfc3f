/*
 * Takes back a teach from the record it left. Every recorded file is first loaded and checked by
 * line count and digest against what the teach left; only when all match are their earlier texts
 * split back into lines and saved in one deferred commit.
 */
#include "teach_undo.h"

#include "base_names.h"

namespace sobesednik {
namespace {

// The lines of a text that holds each ended by '\n'.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Each line runs from `start` to the next '\n', which is not kept; an empty text gives no
    // lines.
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::uint64_t linesDigest(const std::vector<std::string>& lines) {
  // The 64-bit FNV-1a offset basis and prime; each line's bytes and then a '\n' are folded in.
  std::uint64_t digest = 14695981039346656037ull;
  auto take = [&](unsigned char byte) {
    digest ^= byte;
    digest *= 1099511628211ull;
  };
  for (const std::string& line : lines) {
    for (const char c : line) take(static_cast<unsigned char>(c));
    take('\n');
  }
  return digest;
}

UndoTeachOutcome undoTeach(BaseFolder& folder, const TeachUndo& undo,
                           std::optional<std::chrono::milliseconds> wait) {
  const BaseFolder::Lock lock = folder.lock(wait);
  for (const TeachUndo::File& file : undo.files) {
    LineList list;
    if (file.name == kNameDat) {
      folder.loadIfPresent(file.name, list);  // a name file removed since holds no lines
    } else {
      folder.load(file.name, list);
    }
    const std::vector<std::string>& now = list.lines();
    // The first mismatch returns before anything is written, so no file is put back unless every
    // file can be.
    if (now.size() != file.afterCount || linesDigest(now) != file.afterDigest)
      return UndoTeachOutcome::kChangedSince;
  }
  // The lists of the deferred saves live until the commit.
  std::vector<LineList> lists;
  // Reserving keeps emplace_back from moving lists that earlier deferred saves were given.
  lists.reserve(undo.files.size());
  folder.deferSaves();
  try {
    for (const TeachUndo::File& file : undo.files) {
      lists.emplace_back(splitLines(file.before));
      folder.save(file.name, lists.back());
    }
    folder.commitSaves();
  } catch (...) {
    if (folder.deferring()) folder.dropSaves();
    throw;
  }
  return UndoTeachOutcome::kUndone;
}

}  // namespace sobesednik
