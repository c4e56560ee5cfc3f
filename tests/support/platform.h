// Which system the tests run on, for the few tests of a behaviour that one
// system alone has: they skip themselves elsewhere and say why.
#pragma once

namespace sobesednik::testing {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

}  // namespace sobesednik::testing
