// A new, empty folder of its own for a test, made in the system's folder of
// temporary files, on every system.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik::testing {

// Makes a new folder "<temporary files>/<prefix>-<random>" and returns its
// absolute path, UTF-8 with "/" separators. Throws std::runtime_error when
// no folder can be made.
std::string makeTemporaryFolder(std::string_view prefix = "sobesednik");

// Removes the folder `path` with everything in it, giving back the write
// permission that a test may have taken away first. Never throws.
void removeTemporaryFolder(const std::string& path);

}  // namespace sobesednik::testing
