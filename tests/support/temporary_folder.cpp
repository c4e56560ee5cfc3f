/*
 * Makes and removes folders of a test's own under the system's temporary folder. A new folder gets
 * a random name and tries another while the name is taken. Removal first gives the owner full
 * rights throughout, so a folder that a test made read-only still goes.
 */
#include "temporary_folder.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "paths.h"

namespace sobesednik::testing {

std::string makeTemporaryFolder(std::string_view prefix) {
  // One generator for the whole process, seeded once, so successive calls draw different names.
  static std::mt19937_64 names{std::random_device{}()};
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int tried = 0; tried < 100; ++tried) {
    std::string name(prefix);
    name += '-';
    std::uint64_t random = names();
    // Eight base-36 digits from the 64-bit draw, least significant first.
    for (int i = 0; i < 8; ++i, random /= 36) name += kDigits[random % 36];
    const std::filesystem::path folder = temporary / fsPath(name);
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return pathText(folder);
    // A real error ends the search at once; only a taken name, false without an error, leads to
    // another try.
    if (error) throw std::runtime_error("cannot make a temporary folder: " + error.message());
  }
  throw std::runtime_error("cannot make a temporary folder: every name tried is taken");
}

void removeTemporaryFolder(const std::string& path) {
  const std::filesystem::path folder = fsPath(path);
  std::error_code error;
  // The folder itself comes first, because its entries cannot be listed until it is readable and
  // searchable again.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(folder, error);
}

}  // namespace sobesednik::testing
