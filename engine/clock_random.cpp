#include "clock_random.h"

#include <chrono>

namespace sobesednik {

ClockRandom::ClockRandom(Clock clock) : clock_(std::move(clock)) {
  std::random_device device;
  salt_ = (std::uint64_t{device()} << 32) | device();
  reseed();
}

void ClockRandom::reseed() {
  const std::uint64_t now = clock_();
  const std::uint64_t count = ++reseeds_;
  std::seed_seq seed{static_cast<std::uint32_t>(now),   static_cast<std::uint32_t>(now >> 32),
                     static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count >> 32),
                     static_cast<std::uint32_t>(salt_), static_cast<std::uint32_t>(salt_ >> 32)};
  generator_.seed(seed);
}

std::size_t ClockRandom::below(std::size_t n) {
  if (n == 0) return 0;
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(generator_);
}

std::uint64_t ClockRandom::systemClockNanoseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace sobesednik
