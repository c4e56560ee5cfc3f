/*
 * The portable path helpers, built on rootLength, which each platform's own file supplies. Paths
 * stay "/"-separated UTF-8 text throughout; only normalPath goes through std::filesystem::path,
 * and only for its lexical normalization, so nothing here touches the disk.
 */
#include "paths.h"

#include <algorithm>

namespace sobesednik {

bool isAbsolutePath(std::string_view path) {
  return rootLength(path) > 0;
}

std::string normalPath(const std::string& path) {
  std::string result = pathText(fsPath(path).lexically_normal());
  // Trailing separators are dropped, but never those of the root: "/a/b/" becomes "/a/b" while "/"
  // stays "/", and on Windows "C:/" (root length 3) stays "C:/". The floor of 1 keeps a
  // one-character result from being emptied.
  const std::size_t root = rootLength(result);
  while (result.size() > std::max<std::size_t>(root, 1) && result.back() == '/') result.pop_back();
  return result;
}

std::string joinedPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // A separator is added only when `folder` lacks one, so joinedPath("/", "b") is "/b" rather than
  // "//b", and an empty folder gives "/b".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  const std::size_t root = rootLength(path);
  // A last slash inside the root gives the root itself: "/a" (slash 0, root 1) gives "/", and
  // "C:/a" (slash 2, root 3) gives "C:/" instead of "C:".
  return slash < root ? path.substr(0, root) : path.substr(0, slash);
}

std::string fileOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::filesystem::path fsPath(std::string_view path) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  // The four-iterator std::equal is false when the lengths differ. Only A to Z are folded; bytes
  // of 0x80 and above, as in UTF-8, must match exactly.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
  });
}

}  // namespace sobesednik
