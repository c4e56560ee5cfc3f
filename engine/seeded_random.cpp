/*
 * Reseeds one DrawGenerator from the fixed seed, a stream number and a count, so say commands and
 * idle reseeds draw from separate numbered streams.
 */
#include "seeded_random.h"

namespace sobesednik {
namespace {

constexpr std::uint64_t kSayStream = 1;
constexpr std::uint64_t kIdleStream = 2;

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) : seed_(seed) {
  // Stream 0 is apart from both counted streams.
  seedFrom(0, 0);
}

void SeededRandom::seedFrom(std::uint64_t stream, std::uint64_t count) {
  generator_.seed({seed_, stream, count});
}

void SeededRandom::beginSay() {
  seedFrom(kSayStream, ++says_);
}

void SeededRandom::reseed() {
  seedFrom(kIdleStream, ++idleReseeds_);
}

std::size_t SeededRandom::below(std::size_t n) {
  return static_cast<std::size_t>(generator_.below(n));
}

}  // namespace sobesednik
