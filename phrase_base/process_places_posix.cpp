// The places of a process on a POSIX system: its current folder, XDG_DATA_HOME,
// HOME or the password database's home folder, and its executable as
// /proc/self/exe names it.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "paths.h"
#include "starter_base.h"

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

}  // namespace

BaseLocationInputs processBaseInputs(Env& env) {
  BaseLocationInputs inputs;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (!error) inputs.currentFolder = pathText(current);
  inputs.xdgDataHome = environment("XDG_DATA_HOME");
  inputs.home = environment("HOME");
  if (inputs.home.empty()) inputs.home = homeFromPasswordDatabase();

  StarterBasePlaces places = builtInStarterBasePlaces();
  std::string buildTree;
  if (!places.buildTree.empty() && env.realPath(places.buildTree, &buildTree).ok())
    places.buildTree = buildTree;
  std::string executable;
  if (!env.realPath("/proc/self/exe", &executable).ok()) executable.clear();
  inputs.starterBase = starterBaseFor(executable, places, env);
  return inputs;
}

}  // namespace sobesednik
