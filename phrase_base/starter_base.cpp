#include "starter_base.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sobesednik {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string homeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr)
    return "";
  return found->pw_dir;
}

bool isInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return true;
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

}  // namespace

std::string starterBaseFor(const std::string& executable, const StarterBasePlaces& places) {
  if (executable.empty() || executable.front() != '/') return places.installed;
  if (!places.checkoutBase.empty() && isInside(executable, places.buildTree))
    return places.checkoutBase;
  const std::filesystem::path beside =
      std::filesystem::path(executable).parent_path() / places.besideExecutable;
  return beside.lexically_normal().generic_string();
}

StarterBasePlaces builtInStarterBasePlaces() {
  StarterBasePlaces places;
#ifdef SOBESEDNIK_BUILD_TREE
  places.buildTree = SOBESEDNIK_BUILD_TREE;
  places.checkoutBase = SOBESEDNIK_CHECKOUT_BASE;
#endif
  places.besideExecutable = SOBESEDNIK_STARTER_BASE_BESIDE_EXECUTABLE;
  places.installed = SOBESEDNIK_INSTALLED_STARTER_BASE;
  return places;
}

BaseLocationInputs processBaseInputs(Env& env) {
  BaseLocationInputs inputs;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (!error) inputs.currentFolder = current.generic_string();
  inputs.xdgDataHome = environment("XDG_DATA_HOME");
  inputs.home = environment("HOME");
  if (inputs.home.empty()) inputs.home = homeFromPasswordDatabase();

  StarterBasePlaces places = builtInStarterBasePlaces();
  std::string buildTree;
  if (!places.buildTree.empty() && env.realPath(places.buildTree, &buildTree).ok())
    places.buildTree = buildTree;
  std::string executable;
  if (!env.realPath("/proc/self/exe", &executable).ok()) executable.clear();
  inputs.starterBase = starterBaseFor(executable, places);
  return inputs;
}

}  // namespace sobesednik
