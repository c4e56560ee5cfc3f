#include "seeded_random.h"

namespace sobesednik {
namespace {

constexpr std::uint64_t kSayStream = 1;
constexpr std::uint64_t kIdleStream = 2;

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) : seed_(seed) {
  seedFrom(0, 0);
}

void SeededRandom::seedFrom(std::uint64_t stream, std::uint64_t count) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed_), static_cast<std::uint32_t>(seed_ >> 32),
                         static_cast<std::uint32_t>(stream), static_cast<std::uint32_t>(count),
                         static_cast<std::uint32_t>(count >> 32)};
  generator_.seed(sequence);
}

void SeededRandom::beginSay() {
  seedFrom(kSayStream, ++says_);
}

void SeededRandom::reseed() {
  seedFrom(kIdleStream, ++idleReseeds_);
}

std::size_t SeededRandom::below(std::size_t n) {
  if (n == 0) return 0;
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(generator_);
}

}  // namespace sobesednik
