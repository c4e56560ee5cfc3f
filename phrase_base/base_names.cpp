/*
 * Turns a Base file name into a path by walking its components one folder at a time. For each
 * component it first asks `env` for the stored spelling, then falls back to a listing of the
 * folder matched without regard to case. Once a component matches nothing, no folder below it can
 * be searched, so that component and the rest are appended as spelled.
 */
#include "base_names.h"

#include <optional>
#include <vector>

#include "paths.h"

namespace sobesednik {
namespace {

// The entry of `folder` that is spelled `component`, exactly or else without
// regard to case; nullopt when there is none.
std::optional<std::string> findEntry(Env& env, const std::string& folder,
                                     const std::string& component) {
  std::string stored;
  if (env.storedName(folder, component, &stored).ok()) return stored;
  std::vector<std::string> names;
  if (!env.listFolder(folder, &names).ok()) return std::nullopt;
  std::optional<std::string> best;
  for (std::string& entry : names) {
    // Entries that differ only in letter case go to the smallest in byte order, so the choice does
    // not depend on the order of the listing.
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
  // The `<=` lets the last component run: for "Base\\Words.Dat", "Base" ends at 4 and "Words.Dat"
  // ends at 14, after which `start` is 15 and the loop stops.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string component(name.substr(start, end - start));
    start = end + 1;
    // Leading, trailing or doubled separators give empty components, which are skipped.
    if (component.empty()) continue;
    if (matching) {
      if (std::optional<std::string> found = findEntry(env, result, component)) {
        result = joinedPath(result, *found);
        continue;
      }
      matching = false;
    }
    result = joinedPath(result, component);
  }
  return result;
}

}  // namespace sobesednik
