// A scripted random source, Windows-1251 literals and a temporary Base
// folder, shared by the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces.h"
#include "plain_interfaces.h"

namespace sobesednik::testing {

// Windows-1251 bytes of a UTF-8 literal, so tests can be written in Russian.
std::string cp(std::string_view utf8);

// The same lines, each converted by cp().
std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines);

// Hands out the draws it was given, in order, and records every request, so a
// test states exactly which pick the engine makes and over how many lines.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<std::size_t> draws = {})
      : draws_(draws.begin(), draws.end()) {}
  void reseed() override { ++reseeds; }
  std::size_t below(std::size_t n) override;
  void script(std::vector<std::size_t> draws) { draws_.assign(draws.begin(), draws.end()); }
  std::size_t left() const { return draws_.size(); }

  int reseeds = 0;
  std::vector<std::size_t> requests;  // the n of every below(n)

 private:
  std::deque<std::size_t> draws_;
};

// A temporary current directory holding an empty "Base" folder; the previous
// current directory is restored afterwards.
class BaseFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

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

  // Writes the six files with one line each, so every pick is certain.
  void writeStarterBase();

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
};

}  // namespace sobesednik::testing
