// A fresh temporary folder for each test, with helpers to write and read
// files in it by paths relative to it, and a BaseFolder located there. The
// process's current directory is never changed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base_folder.h"
#include "paths.h"
#include "temporary_folder.h"

namespace sobesednik::testing {

class TempDirTest : public ::testing::Test {
 protected:
  TempDirTest() = default;

  ~TempDirTest() override { removeTemporaryFolder(pathText(dir_)); }

  // `relative` inside the temporary folder.
  std::filesystem::path at(const std::filesystem::path& relative) const { return dir_ / relative; }

  void writeFile(const std::filesystem::path& relative, const std::string& content) const {
    const std::filesystem::path path = at(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
  }

  std::string readFile(const std::filesystem::path& relative) const {
    std::ifstream in(at(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // Names of the entries of the folder `relative`, sorted.
  std::vector<std::string> entries(const std::filesystem::path& relative) const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(at(relative)))
      names.push_back(pathText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_ = fsPath(makeTemporaryFolder());
  BaseFolder folder{pathText(dir_)};
};

}  // namespace sobesednik::testing
