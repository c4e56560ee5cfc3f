// DrawGenerator: the generator behind the random sources. xoshiro256**
// (Blackman and Vigna) gives the bits; its state is filled by SplitMix64
// from a few words, so that seeding costs a handful of multiplications and a
// source can afford a fresh seed at every command; draws below n take
// Lemire's multiply-and-reject method, so no value is favoured.
//
//   DrawGenerator generator;
//   generator.seed({seed, stream, count});
//   std::uint64_t r = generator.below(n);   // uniform over 0 .. n - 1
//
// The draws are the same on every platform and standard library.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace sobesednik {

class DrawGenerator {
 public:
  // A generator seeded from no words; seed() before use for draws that mean
  // anything.
  DrawGenerator() { seed({}); }

  // Sets the state from `words`, each mixed in in order: the same words give
  // the same draws, and words that differ in the last one alone never give
  // the same state.
  void seed(std::initializer_list<std::uint64_t> words);

  // The next 64 random bits.
  std::uint64_t next() {
    const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotate(state_[3], 45);
    return result;
  }

  // A uniform whole number from 0 to n - 1; 0 when n is 0.
  std::uint64_t below(std::uint64_t n);

 private:
  static std::uint64_t rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t state_[4];
};

}  // namespace sobesednik
