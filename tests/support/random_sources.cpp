/*
 * Serves ScriptedRandom's draws in order and records each n asked for. A missing or too large draw
 * fails the test without throwing.
 */
#include "random_sources.h"

#include <gtest/gtest.h>

namespace sobesednik::testing {

std::size_t ScriptedRandom::below(std::size_t n) {
  requests.push_back(n);
  if (draws_.empty()) {
    ADD_FAILURE() << "unscripted draw below " << n;
    return 0;
  }
  const std::size_t draw = draws_.front();
  draws_.pop_front();
  if (n == 0) return 0;
  if (draw >= n) ADD_FAILURE() << "scripted draw " << draw << " is not below " << n;
  // The modulo keeps a too large draw in range. For example, draw 7 below 5 gives 2.
  return draw % n;
}

}  // namespace sobesednik::testing
