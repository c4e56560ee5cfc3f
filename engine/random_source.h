// The random generator of the say command and the idle remark.
#pragma once

#include <cstddef>

namespace sobesednik {

// A uniform random generator that can be reseeded from the clock.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseed() = 0;
  // The reseed at the start of a say command; by default the same as
  // reseed(). A source may keep the draws of say commands apart from those
  // of the idle timer.
  virtual void beginSay() { reseed(); }
  // A uniform whole number from 0 to n - 1; 0 when n is 0.
  virtual std::size_t below(std::size_t n) = 0;
};

}  // namespace sobesednik
