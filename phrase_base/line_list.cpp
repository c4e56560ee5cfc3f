#include "line_list.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>

namespace sobesednik {
namespace {

// Versions are unique across every list of the process, so a version read
// from one list is never met again, whatever moves between lists.
std::uint64_t nextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void refuseLineBreaks(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("a line of a line list holds a line break");
}

}  // namespace

LineList::LineList(std::vector<std::string> lines) : version_(nextVersion()) {
  for (const std::string& line : lines) refuseLineBreaks(line);
  count_ = lines.size();
  slots_ = std::move(lines);
}

const std::string& LineList::line(std::size_t i) const {
  static const std::string kEmpty;
  return i < count_ ? slots_[slotOf(i)] : kEmpty;
}

std::size_t LineList::slotOf(std::size_t i) const {
  if (freeSlots_ == 0) return i;
  // The slot of the (i + 1)-th used slot, by descending the tree.
  std::size_t position = 0;
  std::size_t rest = i + 1;
  std::size_t step = 1;
  while (step * 2 <= slots_.size()) step *= 2;
  for (; step > 0; step /= 2) {
    if (position + step <= slots_.size() && tree_[position + step] < rest) {
      position += step;
      rest -= tree_[position];
    }
  }
  return position;
}

void LineList::buildTree() const {
  tree_.assign(slots_.size() + 1, 0);
  for (std::size_t k = 1; k <= slots_.size(); ++k) {
    tree_[k] += free_[k - 1] ? 0 : 1;
    const std::size_t parent = k + (k & (~k + 1));
    if (parent <= slots_.size()) tree_[parent] += tree_[k];
  }
}

void LineList::compact() const {
  if (freeSlots_ == 0) return;
  std::size_t to = 0;
  for (std::size_t from = 0; from < slots_.size(); ++from) {
    if (free_[from]) continue;
    if (to != from) slots_[to] = std::move(slots_[from]);
    ++to;
  }
  slots_.resize(to);
  free_.clear();
  tree_.clear();
  freeSlots_ = 0;
  dropHash();
}

std::size_t LineList::lineOfSlot(std::size_t slot) const {
  if (freeSlots_ == 0) return slot;
  std::size_t used = 0;  // used slots before `slot`
  for (std::size_t k = slot; k > 0; k -= k & (~k + 1)) used += tree_[k];
  return used;
}

bool LineList::holds(std::string_view text, std::size_t first) const {
  if (!hashed_ && !askedOnce_) {
    // Once only, a hash would cost more than it saves.
    askedOnce_ = true;
    for (std::size_t i = first; i < count_; ++i)
      if (line(i) == text) return true;
    return false;
  }
  const std::hash<std::string_view> hasher;
  if (!hashed_) {
    hash_.clear();
    hash_.reserve(slots_.size());
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
      if (freeSlots_ == 0 || !free_[slot]) hash_.emplace(hasher(slots_[slot]), slot);
    hashed_ = true;
  }
  const auto [begin, end] = hash_.equal_range(hasher(text));
  for (auto it = begin; it != end; ++it)
    if (slots_[it->second] == text && lineOfSlot(it->second) >= first) return true;
  return false;
}

const std::vector<std::string>& LineList::lines() const {
  compact();
  return slots_;
}

void LineList::add(std::string text) {
  refuseLineBreaks(text);
  source_.reset();
  version_ = nextVersion();
  slots_.push_back(std::move(text));
  ++count_;
  if (hashed_) hash_.emplace(std::hash<std::string_view>()(slots_.back()), slots_.size() - 1);
  if (freeSlots_ == 0) return;
  // The new slot's node of the tree counts the used slots it covers.
  free_.push_back(false);
  const std::size_t k = slots_.size();
  std::uint32_t covered = 1;
  for (std::size_t child = k - 1; child > k - (k & (~k + 1)); child -= child & (~child + 1))
    covered += tree_[child];
  tree_.push_back(covered);
}

void LineList::remove(std::size_t i) {
  if (i >= count_) return;
  source_.reset();
  version_ = nextVersion();
  const std::size_t slot = slotOf(i);
  --count_;
  if (hashed_) {
    const auto [begin, end] = hash_.equal_range(std::hash<std::string_view>()(slots_[slot]));
    for (auto it = begin; it != end; ++it) {
      if (it->second == slot) {
        hash_.erase(it);
        break;
      }
    }
  }
  if (slot + 1 == slots_.size()) {
    slots_.pop_back();
    if (freeSlots_ != 0) {
      free_.pop_back();
      tree_.pop_back();
    }
    return;
  }
  if (freeSlots_ == 0) {
    free_.assign(slots_.size(), false);
    free_[slot] = true;
    freeSlots_ = 1;
    buildTree();
  } else {
    free_[slot] = true;
    ++freeSlots_;
    for (std::size_t k = slot + 1; k <= slots_.size(); k += k & (~k + 1)) --tree_[k];
  }
  std::string().swap(slots_[slot]);
  // Free places are dropped once they are as many as the lines.
  if (freeSlots_ > count_ + 1024) compact();
}

void LineList::clear() {
  source_.reset();
  version_ = nextVersion();
  slots_.clear();
  free_.clear();
  tree_.clear();
  freeSlots_ = 0;
  count_ = 0;
  dropHash();
}

void LineList::assign(std::vector<std::string> lines, std::optional<ListSource> source) {
  count_ = lines.size();
  slots_ = std::move(lines);
  free_.clear();
  tree_.clear();
  freeSlots_ = 0;
  dropHash();
  source_ = std::move(source);
  version_ = nextVersion();
}

}  // namespace sobesednik
