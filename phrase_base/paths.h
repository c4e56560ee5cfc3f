// Small functions over the text of absolute paths ("/" separated), shared by
// the Base folder, its saves, the choice of its location and MemoryEnv.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// Whether `path` is absolute: it starts at the root "/".
// Example: isAbsolutePath("/a") && !isAbsolutePath("a") && !isAbsolutePath("").
bool isAbsolutePath(std::string_view path);

// `path` without "." and ".." steps, doubled and final separators.
// Example: normalPath("/a/./b//c/") == "/a/b/c".
std::string normalPath(const std::string& path);

// `name` inside `folder`. Example: joinedPath("/a", "b") == "/a/b".
std::string joinedPath(const std::string& folder, std::string_view name);

// The folder that holds `path` ("/" for a file in the root, "." for a bare
// name), and the last part of `path`.
// Examples: folderOf("/a/b") == "/a"; fileOf("/a/b") == "b".
std::string folderOf(const std::string& path);
std::string fileOf(const std::string& path);

// Whether `a` and `b` are equal but for the case of ASCII letters.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace sobesednik
