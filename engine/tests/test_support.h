// The engine tests' fixture: an in-memory Base folder whose files tests write
// and read as Russian lines, and whose file operations on Words.Dat are
// counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_env.h"
#include "expect_error.h"
#include "random_sources.h"
#include "test_base.h"

namespace sobesednik::testing {

class BaseFolderTest : public ::testing::Test {
 protected:
  BaseFolderTest();

  BaseFolder& folder() { return base_.folder(); }
  // Counts the loads and saves of Words.Dat.
  CountingEnv& io() { return *io_; }

  // Writes Base/<file> as plain Windows-1251 text, CR LF after every line.
  // `lines` are UTF-8 and converted by cp().
  void writeBase(const std::string& file, const std::vector<std::string>& utf8Lines);
  // The same with lines that are already Windows-1251 bytes.
  void writeBaseBytes(const std::string& file, const std::vector<std::string>& lines);
  // The lines of Base/<file> as the phrase base reads them (plain text or RTF).
  std::vector<std::string> readBase(const std::string& file) const;
  // The raw bytes of Base/<file>.
  std::string rawBase(const std::string& file) const;
  void removeBase(const std::string& file);
  void makeReadOnly(const std::string& file);
  // Removes the Base folder with every file in it.
  void removeBaseFolder();

  // Writes the six files with one line each, so every pick is certain.
  void writeStarterBase() { base_.writeStarterBase(); }

 private:
  CountingEnv* io_;
  TestBase base_;
};

}  // namespace sobesednik::testing
