// A random source whose draws are fixed by a seed, for teaching and for
// repeatable runs.
//
// The draws of say command k (counted from 1 by beginSay) depend only on the
// seed and k; the idle timer's reseeds draw from a stream of their own, so
// idle ticks between commands never shift the draws of a command. Each
// reseed fills the generator's state from the seed, the stream and the
// count (see DrawGenerator).
#pragma once

#include <cstdint>

#include "draw_generator.h"
#include "random_source.h"

namespace sobesednik {

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);

  // Starts say command k + 1: the generator is seeded from the seed and k + 1.
  void beginSay() override;
  // Reseeds from the seed and the count of idle reseeds.
  void reseed() override;
  // A uniform whole number from 0 to n - 1; 0 when n is 0.
  std::size_t below(std::size_t n) override;

 private:
  void seedFrom(std::uint64_t stream, std::uint64_t count);

  std::uint64_t seed_;
  std::uint64_t says_ = 0;
  std::uint64_t idleReseeds_ = 0;
  DrawGenerator generator_;
};

}  // namespace sobesednik
