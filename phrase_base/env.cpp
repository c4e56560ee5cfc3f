#include "env.h"

#include "paths.h"

namespace sobesednik {

Status Env::storedName(const std::string& folder, const std::string& name, std::string* stored) {
  FileInfo info;
  Status status = linkInfo(joinedPath(folder, name), &info);
  if (status.ok()) *stored = name;
  return status;
}

}  // namespace sobesednik
