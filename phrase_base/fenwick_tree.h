// FenwickTree: a sequence of counts that answers, in O(log n) each, the sum
// of its first elements and the element at which a running sum is reached,
// and takes a change of one element, an element appended and the last one
// dropped. The line list finds its used slots through one, the key index its
// live lines.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sobesednik {

class FenwickTree {
 public:
  // An empty sequence.
  FenwickTree() = default;

  // Number of elements.
  std::size_t size() const { return nodes_.size(); }

  // Makes the sequence `n` elements that are each `value`, in O(n). Throws
  // std::bad_alloc (the tree then empty) when there is no memory for it.
  void assign(std::size_t n, std::uint32_t value);

  // Removes every element and gives back the memory.
  void clear();

  // Appends an element of `value`. Throws std::bad_alloc, the tree unchanged.
  void pushBack(std::uint32_t value);

  // Removes the last element; the sequence must not be empty.
  void popBack() { nodes_.pop_back(); }

  // Adds `delta` to element i (i < size()); no element may become negative.
  void add(std::size_t i, std::int32_t delta);

  // The sum of the first `count` elements (count <= size()).
  // Example: over {1, 0, 1, 1}, prefixSum(3) == 2.
  std::uint64_t prefixSum(std::size_t count) const {
    std::uint64_t sum = 0;
    for (std::size_t k = count; k > 0; k &= k - 1) sum += nodes_[k - 1];
    return sum;
  }

  // The index of the element at which the running sum first reaches `sum`:
  // the smallest i with prefixSum(i + 1) >= sum; size() when the whole
  // sequence sums to less. With counts of 0 and 1, lowerBound(k + 1) is the
  // index of the (k + 1)-th element that is 1.
  // Example: over {1, 0, 1, 1}, lowerBound(2) == 2 and lowerBound(4) == 4.
  std::size_t lowerBound(std::uint64_t sum) const {
    std::size_t taken = 0;  // elements whose sum is less than `sum`
    for (std::size_t step = std::bit_floor(nodes_.size()); step > 0; step >>= 1) {
      if (taken + step <= nodes_.size() && nodes_[taken + step - 1] < sum) {
        taken += step;
        sum -= nodes_[taken - 1];
      }
    }
    return taken;
  }

 private:
  // nodes_[k - 1] holds the sum of elements k - lowbit(k) to k - 1, where
  // lowbit(k) is the lowest set bit of k.
  std::vector<std::uint32_t> nodes_;
};

}  // namespace sobesednik
