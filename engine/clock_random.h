// The random source of the running system: a generator reseeded from the
// clock.
//
// Every reseed mixes a count of reseeds and a salt drawn once per source into
// the clock reading, so two reseeds never start the generator alike, also when
// the clock has not moved between them.
#pragma once

#include <cstdint>
#include <functional>

#include "draw_generator.h"
#include "random_source.h"

namespace sobesednik {

class ClockRandom : public RandomSource {
 public:
  // Nanoseconds of some clock; only their change over time matters.
  using Clock = std::function<std::uint64_t()>;

  // The real source reads the system clock; tests pass a clock of their own.
  explicit ClockRandom(Clock clock = systemClockNanoseconds);

  // Seeds the generator from the clock, the count of reseeds and the salt.
  void reseed() override;

  // A uniform whole number from 0 to n - 1; 0 when n is 0.
  std::size_t below(std::size_t n) override;

  // Nanoseconds since the epoch of the system clock.
  static std::uint64_t systemClockNanoseconds();

 private:
  Clock clock_;
  std::uint64_t salt_;
  std::uint64_t reseeds_ = 0;
  DrawGenerator generator_;
};

}  // namespace sobesednik
