// The places of a process on Windows: its current folder, the user's roaming
// application data folder, and its executable as GetModuleFileNameW names it.
#include <shlobj.h>
#include <windows.h>

#include "starter_base.h"
#include "windows_text.h"

namespace sobesednik {
namespace {

// The first call, with size 0, returns the buffer size needed, counting the terminating null. A
// second result of 0, or one not below that size (the folder grew between the calls), gives "".
std::string currentFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return "";
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  if (length == 0 || length >= size) return "";
  folder.resize(length);
  return programPath(folder);
}

// CoTaskMemFree runs whether or not SHGetKnownFolderPath succeeded, as that function requires of
// its caller. Freeing a null pointer does nothing.
std::string roamingAppData() {
  wchar_t* folder = nullptr;
  std::string path;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
    path = programPath(folder);
  ::CoTaskMemFree(folder);
  return path;
}

std::string executablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    // A path cut off to fit makes GetModuleFileNameW return the full buffer size, so an equal
    // length doubles the buffer and retries (260, then 520, and so on).
    if (length < path.size()) {
      path.resize(length);
      return programPath(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

// A path that realPath cannot resolve keeps its unresolved form. This holds for the built-in build
// tree and for the executable; an empty executable path is not resolved at all.
BaseLocationInputs processBaseInputs(Env& env) {
  BaseLocationInputs inputs;
  inputs.currentFolder = currentFolder();
  inputs.appData = roamingAppData();

  StarterBasePlaces places = builtInStarterBasePlaces();
  std::string buildTree;
  if (!places.buildTree.empty() && env.realPath(places.buildTree, &buildTree).ok())
    places.buildTree = buildTree;
  std::string executable = executablePath();
  std::string real;
  if (!executable.empty() && env.realPath(executable, &real).ok()) executable = real;
  inputs.starterBase = starterBaseFor(executable, places, env);
  return inputs;
}

}  // namespace sobesednik
