/*
 * Turns each error kind into its message text, which the constructor hands to runtime_error
 * alongside a shared block holding path and cause.
 */
#include "base_file_error.h"

namespace sobesednik {
namespace {

std::string messageFor(BaseFileError::Kind kind, std::string_view name) {
  switch (kind) {
    case BaseFileError::Kind::kCannotOpen:
      return "Cannot open file " + std::string(name);
    case BaseFileError::Kind::kLoadStream:
      return "Failed to Load Stream";
    case BaseFileError::Kind::kCannotCreate:
      return "Cannot create file " + std::string(name);
    case BaseFileError::Kind::kSaveStream:
    // Both kinds show the same text as a failed write; only kind() tells them apart.
    case BaseFileError::Kind::kUnfinishedCommit:
      return "Failed to Save Stream";
    case BaseFileError::Kind::kBusy:
      return "Base folder held by another program";
  }
  // Reached only for a value outside the enum: empty message.
  return {};
}

}  // namespace

BaseFileError::BaseFileError(Kind kind, std::string_view name, std::string path, Status cause)
    : std::runtime_error(messageFor(kind, name)),
      kind_(kind),
      detail_(std::make_shared<const Detail>(Detail{std::move(path), std::move(cause)})) {}

}  // namespace sobesednik
