// Random sources whose draws a test states.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "random_source.h"

namespace sobesednik::testing {

// Every draw is the same line (the last one when there are fewer), so the
// replies of a test are certain; the idle threshold is min(line, 59) + 1.
class FixedDraw : public RandomSource {
 public:
  explicit FixedDraw(std::size_t line = 0) : line_(line) {}
  void reseed() override {}
  std::size_t below(std::size_t n) override { return n == 0 ? 0 : std::min(line_, n - 1); }
  void set(std::size_t line) { line_ = line; }

 private:
  std::size_t line_;
};

// Hands out the draws it was given, in order, and records every request, so a
// test states exactly which pick the engine makes and over how many lines. A
// draw that was not scripted, or is not below its n, fails the test.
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

}  // namespace sobesednik::testing
