#include "base_names.h"

#include <optional>
#include <string>
#include <system_error>

namespace sobesednik {
namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The entry of `folder` that is spelled `component`, exactly or else without
// regard to case; nullopt when there is none.
std::optional<std::string> findEntry(const std::filesystem::path& folder,
                                     const std::string& component) {
  std::error_code ec;
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  if (std::filesystem::symlink_status(dir / component, ec).type() !=
          std::filesystem::file_type::not_found &&
      !ec)
    return component;
  std::optional<std::string> best;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (equalsIgnoringAsciiCase(entry, component) && (!best || entry < *best)) best = entry;
  }
  return best;
}

}  // namespace

std::filesystem::path resolveBaseName(std::string_view name) {
  std::filesystem::path result;
  bool matching = true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string component(name.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    if (matching) {
      if (std::optional<std::string> found = findEntry(result, component)) {
        result /= *found;
        continue;
      }
      matching = false;
    }
    result /= component;
  }
  return result;
}

}  // namespace sobesednik
