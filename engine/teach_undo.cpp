#include "teach_undo.h"

namespace sobesednik {

UndoTeachOutcome undoTeach(BaseFolder& folder, const TeachUndo& undo,
                           std::optional<std::chrono::milliseconds> wait) {
  const BaseFolder::Lock lock = folder.lock(wait);
  for (const TeachUndo::File& file : undo.files)
    if (folder.loadLines(file.name) != file.after) return UndoTeachOutcome::kChangedSince;
  // The lists of the deferred saves live until the commit.
  std::vector<LineList> lists;
  lists.reserve(undo.files.size());
  folder.deferSaves();
  try {
    for (const TeachUndo::File& file : undo.files) {
      lists.emplace_back(file.before);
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
