#include "base_names.h"

#include <optional>
#include <vector>

namespace sobesednik {
namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string joined(const std::string& folder, std::string_view entry) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += entry;
  return path;
}

// The entry of `folder` that is spelled `component`, exactly or else without
// regard to case; nullopt when there is none.
std::optional<std::string> findEntry(Env& env, const std::string& folder,
                                     const std::string& component) {
  struct stat st {};
  if (env.lstat(joined(folder, component), &st) == 0) return component;
  std::vector<std::string> names;
  if (env.listFolder(folder, names) != 0) return std::nullopt;
  std::optional<std::string> best;
  for (std::string& entry : names) {
    if (equalsIgnoringAsciiCase(entry, component) && (!best || entry < *best))
      best = std::move(entry);
  }
  return best;
}

}  // namespace

std::string resolveBaseName(Env& env, const std::string& root, std::string_view name) {
  std::string result = root;
  bool matching = true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string component(name.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    if (matching) {
      if (std::optional<std::string> found = findEntry(env, result, component)) {
        result = joined(result, *found);
        continue;
      }
      matching = false;
    }
    result = joined(result, component);
  }
  return result;
}

}  // namespace sobesednik
