#include "paths.h"

#include <gtest/gtest.h>

#include "platform.h"

namespace sobesednik {
namespace {

// A path shown to a person uses the system's own separator: "\" on Windows,
// where Explorer and the console would not take "C:/users" as typed.
TEST(Paths, ShownPath) {
  struct Case {
    const char* path;
    const char* windows;
  } cases[] = {
      {"C:/users/u/AppData/Roaming/Sobesednik/Base",
       "C:\\users\\u\\AppData\\Roaming\\Sobesednik\\Base"},
      {"//server/share/Base/Words.Dat", "\\\\server\\share\\Base\\Words.Dat"},
      {"Base/W1.Dat", "Base\\W1.Dat"},
      {"/home/u/Собеседник/Base", "\\home\\u\\Собеседник\\Base"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shownPath(c.path), testing::kOnWindows ? c.windows : c.path) << c.path;
}

}  // namespace
}  // namespace sobesednik
