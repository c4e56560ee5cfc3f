#include "fenwick_tree.h"

namespace sobesednik {
namespace {

std::size_t lowbit(std::size_t k) {
  return k & (~k + 1);
}

}  // namespace

void FenwickTree::assign(std::size_t n, std::uint32_t value) {
  try {
    nodes_.resize(n);
  } catch (...) {
    clear();
    throw;
  }
  for (std::size_t k = 1; k <= n; ++k)
    nodes_[k - 1] = static_cast<std::uint32_t>(value * lowbit(k));
}

void FenwickTree::clear() {
  std::vector<std::uint32_t>().swap(nodes_);
}

void FenwickTree::pushBack(std::uint32_t value) {
  // The new node covers the new element and the nodes of its children.
  const std::size_t k = nodes_.size() + 1;
  std::uint32_t covered = value;
  for (std::size_t child = k - 1; child > k - lowbit(k); child -= lowbit(child))
    covered += nodes_[child - 1];
  nodes_.push_back(covered);
}

void FenwickTree::add(std::size_t i, std::int32_t delta) {
  // Modulo 2^32, so a negative delta subtracts.
  const auto change = static_cast<std::uint32_t>(delta);
  for (std::size_t k = i + 1; k <= nodes_.size(); k += lowbit(k)) nodes_[k - 1] += change;
}

}  // namespace sobesednik
