// Small functions over the text of absolute paths ("/" separated, UTF-8),
// shared by the Base folder, its saves, the choice of its location and
// MemoryEnv. A path starts at a root: "/" on every system, and on Windows
// also a drive ("C:/") or a server ("//server").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sobesednik {

// The length of the root that `path` starts with, 0 when it is relative
// (paths_posix.cpp, paths_windows.cpp).
// Examples: rootLength("/a") == 1; rootLength("a") == 0; on Windows
// rootLength("C:/a") == 3 and rootLength("C:a") == 0.
std::size_t rootLength(std::string_view path);

// Whether `path` is absolute: it starts at a root.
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

// The UTF-8 path `path` as the standard library's path, and back, whatever
// the system's own encoding of narrow strings.
std::filesystem::path fsPath(std::string_view path);
std::string pathText(const std::filesystem::path& path);

// `path` as the system writes a path for a person: with "\\" between its
// parts on Windows, unchanged elsewhere (paths_posix.cpp, paths_windows.cpp).
// Example: on Windows shownPath("C:/users/u/Base") == "C:\\users\\u\\Base".
std::string shownPath(std::string_view path);

// Whether `a` and `b` are equal but for the case of ASCII letters.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace sobesednik
