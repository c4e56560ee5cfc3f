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
      return "Failed to Save Stream";
    case BaseFileError::Kind::kBusy:
      // «База занята другой программой. Повторите позже.» in Windows-1251,
      // with its own full stop.
      return "\xc1\xe0\xe7\xe0 \xe7\xe0\xed\xff\xf2\xe0 \xe4\xf0\xf3\xe3\xee\xe9 "
             "\xef\xf0\xee\xe3\xf0\xe0\xec\xec\xee\xe9. \xcf\xee\xe2\xf2\xee\xf0\xe8\xf2\xe5 "
             "\xef\xee\xe7\xe6\xe5";
  }
  return {};
}

}  // namespace

BaseFileError::BaseFileError(Kind kind, std::string_view name)
    : std::runtime_error(messageFor(kind, name)), kind_(kind) {}

}  // namespace sobesednik
