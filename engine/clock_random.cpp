/*
 * Seeds a DrawGenerator from three words: a salt drawn from random_device once, the clock reading
 * and a reseed count.
 */
#include "clock_random.h"

#include <chrono>
#include <random>

namespace sobesednik {

ClockRandom::ClockRandom(Clock clock) : clock_(std::move(clock)) {
  std::random_device device;
  salt_ = (std::uint64_t{device()} << 32) | device();
  // The first reseed runs here, so below() can be used right after construction.
  reseed();
}

void ClockRandom::reseed() {
  const std::uint64_t now = clock_();
  // The count rises on every reseed, so two seeds differ even when the clock reading repeats.
  const std::uint64_t count = ++reseeds_;
  generator_.seed({salt_, now, count});
}

std::size_t ClockRandom::below(std::size_t n) {
  return static_cast<std::size_t>(generator_.below(n));
}

std::uint64_t ClockRandom::systemClockNanoseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace sobesednik
