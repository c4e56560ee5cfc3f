/*
 * Chooses the starter base folder for an executable from a fixed order of places, and fills those
 * places from macros compiled into the build.
 */
#include "starter_base.h"

#include "paths.h"

namespace sobesednik {
namespace {

// When the folder is nothing but its root part, a prefix match is enough; otherwise a '/' must
// follow it, so "/a/bc" is not inside "/a/b".
bool isInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder.size() == rootLength(folder)) return path.starts_with(folder);
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

}  // namespace

std::string starterBaseFor(const std::string& executable, const StarterBasePlaces& places,
                           Env& env) {
  // An unknown or relative executable path gives no folder to look beside.
  if (!isAbsolutePath(executable)) return places.installed;
  if (!places.checkoutBase.empty() && isInside(executable, places.buildTree))
    return places.checkoutBase;
  const std::filesystem::path folder = fsPath(executable).parent_path();
  if (!places.installedBesideExecutable.empty()) {
    const std::string installed =
        pathText((folder / fsPath(places.installedBesideExecutable)).lexically_normal());
    FileInfo info;
    // The installer's copy is taken only when the query succeeds and finds a folder; anything else
    // falls through to `besideExecutable`.
    if (env.fileInfo(installed, &info).ok() && info.kind == FileInfo::Kind::kFolder)
      return installed;
  }
  return pathText((folder / fsPath(places.besideExecutable)).lexically_normal());
}

StarterBasePlaces builtInStarterBasePlaces() {
  StarterBasePlaces places;
#ifdef SOBESEDNIK_BUILD_TREE
  places.buildTree = SOBESEDNIK_BUILD_TREE;
  places.checkoutBase = SOBESEDNIK_CHECKOUT_BASE;
#endif
  places.besideExecutable = SOBESEDNIK_STARTER_BASE_BESIDE_EXECUTABLE;
  places.installedBesideExecutable = SOBESEDNIK_INSTALLED_STARTER_BASE_BESIDE_EXECUTABLE;
  places.installed = SOBESEDNIK_INSTALLED_STARTER_BASE;
  return places;
}

}  // namespace sobesednik
