// Taking back a teach from a text as one step: every Base file that the teach
// saved goes back to its lines before the teach, as long as no program has
// changed any of them since (each still holds the lines the teach left).
//
//   TeachUndo undo;
//   teach(folder, random, lines, progress, cancel, &undo);
//   ...
//   UndoTeachOutcome outcome = undoTeach(folder, undo, wait);
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base_folder.h"

namespace sobesednik {

// What takes a teach back, kept small for a large base: each changed file's
// lines before the teach as one text, and of its lines after only their count
// and a digest, enough to see whether a program has changed the file since.
struct TeachUndo {
  struct File {
    std::string_view name;          // a Base file (base_names.h)
    std::string before;             // its lines before the teach, each ended by '\n'
    std::size_t afterCount = 0;     // how many lines the teach left
    std::uint64_t afterDigest = 0;  // and their linesDigest
  };
  std::vector<File> files;  // the files the teach changed
  bool empty() const { return files.empty(); }
};

// A digest of `lines` in order (64-bit FNV-1a over each line and its end):
// equal lines give equal digests; any change of a line, of their order or
// number gives another but for a chance of 2^-64.
std::uint64_t linesDigest(const std::vector<std::string>& lines);

enum class UndoTeachOutcome {
  kUndone,        // every file is as before the teach
  kChangedSince,  // a file no longer holds what the teach left: nothing changed
};

// Under the folder's lock (waiting as BaseFolder::lock(wait) does), compares
// each file of `undo` with the lines the teach left and, when all still hold
// them, writes back their lines before the teach, all files in one commit.
// Throws BaseFileError (kBusy past the wait); the files are then as before.
UndoTeachOutcome undoTeach(BaseFolder& folder, const TeachUndo& undo,
                           std::optional<std::chrono::milliseconds> wait = std::nullopt);

}  // namespace sobesednik
