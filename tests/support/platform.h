// Which system the tests run on, for the few tests of a behaviour that one
// system alone has: they skip themselves elsewhere and say why.
#pragma once

#include <stdlib.h>

#include <string>

namespace sobesednik::testing {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// `text` with each "/" as the system shows it in a path: "\\" on Windows.
inline std::string shownPaths(std::string text) {
  if (kOnWindows)
    for (char& c : text)
      if (c == '/') c = '\\';
  return text;
}

// Sets the environment variable `name` to `value` in this process; an
// empty `value` removes it. False when that failed.
inline bool setVariable(const char* name, const char* value) {
#ifdef _WIN32
  return ::_putenv_s(name, value) == 0;
#else
  return *value == '\0' ? ::unsetenv(name) == 0 : ::setenv(name, value, 1) == 0;
#endif
}

}  // namespace sobesednik::testing
