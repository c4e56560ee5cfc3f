// The program as the installer leaves it (run by scripts/windows-installer-check
// after a silent install, with SOBESEDNIK_INSTALLED set; skipped otherwise):
// the Start-menu shortcut names the installed program and starts it in the
// user's profile folder, so that it makes and uses the per-user base and
// leaves the install folder as it was; started in the install folder itself,
// as Explorer starts it, it uses the per-user base all the same.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "control_ids.h"
#include "texts.h"
#include "wide_text.h"
#include "window_driver.h"

namespace sobesednik::win32 {
namespace {

namespace fs = std::filesystem;

fs::path knownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `folder` with its bytes.
std::map<fs::path, std::string> filesBelow(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder))
    if (file.is_regular_file()) files.emplace(file.path(), bytesOf(file.path()));
  return files;
}

// The file names of the map, for a failure's message.
std::string namesOf(const std::map<fs::path, std::string>& files) {
  std::string names;
  for (const auto& file : files) names += utf8(file.first.wstring()) + "\n";
  return names;
}

struct Link {
  std::wstring target;
  std::wstring workingFolder;  // as stored, environment variables unexpanded
};

Link readLink(const fs::path& file) {
  Link link;
  IShellLinkW* shell = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shell))))
    return link;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
      wchar_t text[MAX_PATH] = L"";
      if (SUCCEEDED(shell->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) link.target = text;
      if (SUCCEEDED(shell->GetWorkingDirectory(text, MAX_PATH))) link.workingFolder = text;
    }
    persist->Release();
  }
  shell->Release();
  return link;
}

TEST(InstalledProgramTest, StartsFromTheShortcutOnThePerUserBase) {
  if (std::getenv("SOBESEDNIK_INSTALLED") == nullptr)
    GTEST_SKIP() << "for scripts/windows-installer-check";
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const fs::path install = knownFolder(FOLDERID_ProgramFilesX64) / L"Sobesednik";
  const fs::path link =
      knownFolder(FOLDERID_CommonPrograms) / (wide(text::applicationTitle()) + L".lnk");
  const fs::path profile = knownFolder(FOLDERID_Profile);
  const fs::path perUser = knownFolder(FOLDERID_RoamingAppData) / L"Sobesednik" / L"Base";
  ASSERT_TRUE(fs::exists(link)) << utf8(link.wstring());

  const Link shortcut = readLink(link);
  EXPECT_TRUE(fs::equivalent(shortcut.target, install / L"sobesednik.exe"))
      << utf8(shortcut.target);
  wchar_t expanded[MAX_PATH] = L"";
  ExpandEnvironmentStringsW(shortcut.workingFolder.c_str(), expanded, MAX_PATH);
  EXPECT_TRUE(fs::equivalent(expanded, profile)) << utf8(shortcut.workingFolder);
  EXPECT_FALSE(fs::exists(profile / L"Base")) << "the working folder holds no Base";
  EXPECT_FALSE(fs::exists(perUser)) << "no per-user base before the first start";

  const std::map<fs::path, std::string> installed = filesBelow(install);
  ASSERT_TRUE(fs::is_regular_file(install / L"StarterBase" / L"Words.Dat")) << namesOf(installed);
  EXPECT_FALSE(fs::exists(install / L"Base")) << "no base in the install folder";

  {
    WindowDriver window(link.wstring());
    ASSERT_TRUE(window.started()) << window.failure();
    ASSERT_TRUE(waitFor([&] { return window.panelText(0) == wide(text::loaded()); }))
        << "the base loads; panel 0: " << utf8(window.panelText(0)) << "; a box: "
        << utf8(WindowDriver::boxText(window.dialog(wide(text::applicationTitle()))));
    window.type(L"Привет");
    window.press(VK_RETURN);
    const std::vector<TranscriptLine> lines = window.transcript();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, L"Привет.");
    EXPECT_FALSE(lines[1].text.empty());
  }

  EXPECT_TRUE(fs::exists(perUser / L"Words.Dat")) << utf8(perUser.wstring());
  EXPECT_TRUE(filesBelow(install) == installed) << "the install folder changed:\n"
                                                << namesOf(filesBelow(install));
  CoUninitialize();
}

// Explorer's double-click starts the program in its install folder: the
// starter base there is no base of the user's, so the program takes the
// per-user base, learns into it and writes nothing beside itself.
TEST(InstalledProgramTest, StartedInItsInstallFolderUsesThePerUserBase) {
  if (std::getenv("SOBESEDNIK_INSTALLED") == nullptr)
    GTEST_SKIP() << "for scripts/windows-installer-check";
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const fs::path install = knownFolder(FOLDERID_ProgramFilesX64) / L"Sobesednik";
  const fs::path perUser = knownFolder(FOLDERID_RoamingAppData) / L"Sobesednik" / L"Base";
  const std::map<fs::path, std::string> installed = filesBelow(install);
  const std::map<fs::path, std::string> perUserBefore = filesBelow(perUser);
  ASSERT_FALSE(perUserBefore.empty()) << "the shortcut's start made the per-user base";
  {
    WindowDriver window((install / L"sobesednik.exe").wstring(), install.wstring());
    ASSERT_TRUE(window.started()) << window.failure();
    ASSERT_TRUE(waitFor([&] { return window.panelText(0) == wide(text::loaded()); }))
        << "the base loads; panel 0: " << utf8(window.panelText(0));
    window.type(L"бздыщ один фыр.");
    window.press(VK_RETURN);
    window.type(L"бздыщ два фыр.");
    window.press(VK_RETURN);
    EXPECT_EQ(window.transcript().size(), 4u);
  }
  EXPECT_TRUE(filesBelow(perUser) != perUserBefore) << "it learned into the per-user base";
  EXPECT_FALSE(fs::exists(install / L"Base")) << "no base made in the install folder";
  EXPECT_TRUE(filesBelow(install) == installed) << "the install folder changed:\n"
                                                << namesOf(filesBelow(install));
  CoUninitialize();
}

}  // namespace
}  // namespace sobesednik::win32
