// An in-memory file tree that records every pause of a wait (its clock moves
// by each, as MemoryEnv's does) and lets a test act at a given pause: set an
// interrupt flag, or free a lock, as another thread or a signal would. For
// tests on one thread.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "memory_env.h"

namespace sobesednik::testing {

class PausingEnv : public MemoryEnv {
 public:
  void sleepFor(std::chrono::milliseconds duration) override {
    MemoryEnv::sleepFor(duration);
    pauses.push_back(duration);
    if (onPause) onPause(pauses.size());
  }
  // The pauses so far, in milliseconds.
  std::vector<long> pauseCounts() const {
    std::vector<long> counts;
    for (std::chrono::milliseconds pause : pauses)
      counts.push_back(static_cast<long>(pause.count()));
    return counts;
  }

  std::vector<std::chrono::milliseconds> pauses;
  // Called after each pause with the number of pauses so far.
  std::function<void(std::size_t pauses)> onPause;
};

}  // namespace sobesednik::testing
