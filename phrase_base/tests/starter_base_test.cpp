/*
 * Tests where the starter base is found. starterBaseFor is given an executable path, a
 * StarterBasePlaces set and an environment, and processBaseInputs is asked about the running test
 * program. The first test uses a MemoryEnv whose folders and file are made before the lookups, so
 * the disk is untouched; the second reads the real process environment and current folder.
 */
#include "starter_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "memory_env.h"
#include "platform.h"

namespace sobesednik {
namespace {

// The table below shows the relative place resolved against the parent of the executable's folder:
// "/tmp/root/usr/bin" gives "/tmp/root/usr/share/sobesednik/Base". The absolute place is used when
// the executable is empty or relative.
const StarterBasePlaces kInstalled = {"", "", "../share/sobesednik/Base", "",
                                      "/usr/share/sobesednik/Base"};
// The checkout's data folder is chosen only for an executable inside "/src/build/dev" as a whole
// path component, so "dev2" does not match. "/src/build/dev" itself falls back to the relative
// place, giving "/src/share/sobesednik/Base".
const StarterBasePlaces kCheckout = {"/src/build/dev", "/src/data/Base", "../share/sobesednik/Base",
                                     "", "/usr/share/sobesednik/Base"};
// As on Windows: the zip's Base beside the program, or the installer's
// StarterBase there.
const StarterBasePlaces kBeside = {"", "", "Base", "StarterBase", ""};

TEST(StarterBase, ForExecutable) {
  struct Case {
    const char* name;
    std::string executable;
    StarterBasePlaces places;
    std::string starter;
  } cases[] = {
      {"installed", "/usr/bin/sobesednik", kInstalled, "/usr/share/sobesednik/Base"},
      {"unpacked anywhere", "/tmp/root/usr/bin/sobesednik-term", kInstalled,
       "/tmp/root/usr/share/sobesednik/Base"},
      {"unknown executable", "", kInstalled, "/usr/share/sobesednik/Base"},
      {"relative executable", "bin/sobesednik", kInstalled, "/usr/share/sobesednik/Base"},
      {"in the build tree", "/src/build/dev/terminal/sobesednik-term", kCheckout, "/src/data/Base"},
      {"installed from a build with the checkout's paths", "/usr/local/bin/sobesednik", kCheckout,
       "/usr/local/share/sobesednik/Base"},
      {"in a build tree whose name begins alike", "/src/build/dev2/window/sobesednik", kCheckout,
       "/src/build/dev2/share/sobesednik/Base"},
      {"the build tree itself", "/src/build/dev", kCheckout, "/src/share/sobesednik/Base"},
      {"installed: its StarterBase", "/inst/sobesednik.exe", kBeside, "/inst/StarterBase"},
      {"installed, a Base beside it too", "/both/sobesednik.exe", kBeside, "/both/StarterBase"},
      {"portable: its Base", "/zip/sobesednik.exe", kBeside, "/zip/Base"},
      {"a StarterBase that is a file", "/file/sobesednik.exe", kBeside, "/file/Base"},
  };
  MemoryEnv env;
  // StarterBase is preferred over Base when both exist. "/file/StarterBase" is a file, so only a
  // folder counts there and "/file/Base" is chosen.
  env.makeFolders("/inst/StarterBase");
  env.makeFolders("/both/StarterBase");
  env.makeFolders("/both/Base");
  env.makeFolders("/zip/Base");
  env.makeFolders("/file/Base");
  env.writeFile("/file/StarterBase", "");
  for (const Case& c : cases)
    EXPECT_EQ(starterBaseFor(c.executable, c.places, env), c.starter) << c.name;
}

// This test program lies in the build tree: it finds the checkout's base, as
// the programs built with it do.
TEST(StarterBase, ThisProcess) {
  // Reads the real environment, so the expectations below depend on the platform and on the
  // variables the test runs with.
  const BaseLocationInputs inputs = processBaseInputs(defaultEnv());
  EXPECT_EQ(inputs.currentFolder, std::filesystem::current_path().generic_string());
  if (testing::kOnWindows) {
    EXPECT_TRUE(inputs.xdgDataHome.empty() && inputs.home.empty()) << "no XDG folders on Windows";
    EXPECT_TRUE(inputs.appData.ends_with("/AppData/Roaming")) << inputs.appData;
  } else {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(inputs.xdgDataHome, xdg != nullptr ? xdg : "");
    // With HOME unset or empty, home must still be found, from the password database as the
    // message says.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
      EXPECT_EQ(inputs.home, home);
    } else {
      EXPECT_FALSE(inputs.home.empty()) << "the home folder of the password database";
    }
    EXPECT_TRUE(inputs.appData.empty()) << "no application data folder off Windows";
  }
#ifdef SOBESEDNIK_TEST_CHECKOUT_BASE
  EXPECT_EQ(inputs.starterBase, SOBESEDNIK_TEST_CHECKOUT_BASE);
  EXPECT_TRUE(std::filesystem::is_regular_file(inputs.starterBase + "/Words.Dat"));
#endif
}

}  // namespace
}  // namespace sobesednik
