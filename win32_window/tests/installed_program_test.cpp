// The program as the installer leaves it (run by scripts/windows-installer-check
// after a silent install, with SOBESEDNIK_INSTALLED set; skipped otherwise):
// the Start-menu shortcut names the installed program and starts it in the
// user's profile folder, so that it makes and uses the per-user base and
// leaves the install folder as it was.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

  // The starter base as installed, to compare after the start.
  std::vector<std::pair<fs::path, std::string>> installed;
  for (const fs::directory_entry& file : fs::directory_iterator(install / L"Base"))
    installed.emplace_back(file.path(), bytesOf(file.path()));
  ASSERT_FALSE(installed.empty());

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
  std::size_t count = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(install / L"Base")) {
    (void)file;
    ++count;
  }
  EXPECT_EQ(count, installed.size()) << "no file added to the install folder";
  for (const auto& [file, bytes] : installed)
    EXPECT_EQ(bytesOf(file), bytes) << utf8(file.wstring());
  CoUninitialize();
}

}  // namespace
}  // namespace sobesednik::win32
