#include "draw_generator.h"

namespace sobesednik {
namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// SplitMix64's output function: a bijection of 64-bit words.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The high and low 64 bits of a * b.
struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

Product multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Wide = unsigned __int128;  // a GNU extension, and known as one
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + lowHigh;
  return {aHigh * bHigh + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

}  // namespace

void DrawGenerator::seed(std::initializer_list<std::uint64_t> words) {
  // Each word goes in through a bijection, so the last word alone always
  // changes the state.
  std::uint64_t x = 0;
  for (std::uint64_t word : words) x = mix(x + kGolden) ^ word;
  for (std::uint64_t& s : state_) {
    x += kGolden;
    s = mix(x);  // four distinct inputs of a bijection: never all zero
  }
}

std::uint64_t DrawGenerator::below(std::uint64_t n) {
  if (n == 0) return 0;
  // The high word of r * n is uniform over 0 .. n - 1 once the products
  // whose low word falls below 2^64 mod n are thrown back.
  Product p = multiply(next(), n);
  if (p.low < n) {
    const std::uint64_t threshold = (0 - n) % n;
    while (p.low < threshold) p = multiply(next(), n);
  }
  return p.high;
}

}  // namespace sobesednik
