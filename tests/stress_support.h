// What the crash, fault and bad-input tests share: a temporary folder that
// holds a Base folder, Windows-1251 literals, file helpers and a random source
// whose draws are certain.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp1251.h"
#include "interfaces.h"
#include "rtf_writer.h"

namespace sobesednik::testing {

// Windows-1251 bytes of a UTF-8 literal.
inline std::string cp(std::string_view utf8) {
  std::optional<std::string> bytes = utf8ToCp1251(utf8);
  if (!bytes) ADD_FAILURE() << "not convertible to Windows-1251: " << utf8;
  return bytes.value_or(std::string());
}

inline std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8Lines) lines.push_back(cp(line));
  return lines;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out.good()) << path;
}

// Names of the entries of `folder`, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The six Base files, as they lie on disk.
inline const std::vector<std::string> kBaseFiles = {"Pause.Dat", "Povtor.Dat", "W1.Dat",
                                                    "W2.Dat",    "Words.Dat",  "X.Dat"};

// A fresh folder below the system's temporary folder, holding an empty "Base"
// folder, removed with everything in it at the end. With `enter`, it is the
// current directory while the object lives.
class TempFolder {
 public:
  explicit TempFolder(bool enter = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stress-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::create_directory(base());
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempFolder() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    std::filesystem::permissions(base(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path base() const { return path_ / "Base"; }
  std::filesystem::path file(const std::string& name) const { return base() / name; }

  // Base/<name> as RTF, as the system saves it; `lines` are Windows-1251.
  void writeRtf(const std::string& name, const std::vector<std::string>& lines) const {
    writeBytes(file(name), writeRtfLines(lines));
  }
  // Base/<name> as plain text with CR LF; `lines` are Windows-1251.
  void writePlain(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeBytes(file(name), bytes);
  }
  std::string read(const std::string& name) const { return readBytes(file(name)); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Every draw is the same line (the last one when there are fewer), so the
// replies of a test are certain.
class FixedDraw : public RandomSource {
 public:
  explicit FixedDraw(std::size_t line = 0) : line_(line) {}
  void reseed() override {}
  std::size_t below(std::size_t n) override { return n == 0 ? 0 : std::min(line_, n - 1); }

 private:
  std::size_t line_;
};

}  // namespace sobesednik::testing
