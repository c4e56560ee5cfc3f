/*
 * Keeps lines in slots where a removal from the middle only marks its slot free, and a FenwickTree
 * of used slots turns line numbers into slots and back. compact squeezes the free slots out when
 * lines() needs a plain vector or too many pile up. add, remove, replace and clear each take a new
 * process-wide version and drop the source. holds() keeps a hash from line hash to slot, which add
 * and remove patch and the other changes drop.
 */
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
  // Atomic, so lists on several threads still draw distinct numbers.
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
  // With no free slot, slot i holds line i.
  if (freeSlots_ == 0) return i;
  return used_.lowerBound(i + 1);
}

void LineList::compact() const {
  if (freeSlots_ == 0) return;
  std::size_t to = 0;
  for (std::size_t from = 0; from < slots_.size(); ++from) {
    // Moves each used slot down over the free ones, in order, so that slot i then holds line i.
    if (free_[from]) continue;
    if (to != from) slots_[to] = std::move(slots_[from]);
    ++to;
  }
  slots_.resize(to);
  free_.clear();
  used_.clear();
  freeSlots_ = 0;
  // Hash entries name the old slots, so the hash goes.
  dropHash();
}

std::size_t LineList::lineOfSlot(std::size_t slot) const {
  if (freeSlots_ == 0) return slot;
  return static_cast<std::size_t>(used_.prefixSum(slot));
}

bool LineList::holds(std::string_view text, std::size_t first) const {
  if (!hashed_ && !askedOnce_) {
    // Once only, a hash would cost more than it saves.
    askedOnce_ = true;
    return findLine(first, [text](std::string_view line) { return line == text; }).has_value();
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
  // Without free slots, free_ and used_ stay empty and are not grown.
  if (freeSlots_ == 0) return;
  free_.push_back(false);
  used_.pushBack(1);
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
  // The last slot can just be dropped, leaving no free place behind.
  if (slot + 1 == slots_.size()) {
    slots_.pop_back();
    if (freeSlots_ != 0) {
      free_.pop_back();
      used_.popBack();
    }
    return;
  }
  if (freeSlots_ == 0) {
    // The first free slot builds the tree in O(n), every slot counted as used.
    free_.assign(slots_.size(), false);
    used_.assign(slots_.size(), 1);
  }
  free_[slot] = true;
  ++freeSlots_;
  used_.add(slot, -1);
  // Swapping with an empty string gives back the line's memory.
  std::string().swap(slots_[slot]);
  // Free places are dropped once they are as many as the lines.
  if (freeSlots_ > count_ + 1024) compact();
}

void LineList::replace(std::size_t i, std::string text) {
  refuseLineBreaks(text);
  if (i >= count_) return;
  source_.reset();
  version_ = nextVersion();
  // The hash is built again at the next holds() that needs it.
  dropHash();
  slots_[slotOf(i)] = std::move(text);
}

void LineList::clear() {
  source_.reset();
  version_ = nextVersion();
  slots_.clear();
  free_.clear();
  used_.clear();
  freeSlots_ = 0;
  count_ = 0;
  dropHash();
}

void LineList::assign(std::vector<std::string> lines, std::optional<ListSource> source) {
  count_ = lines.size();
  slots_ = std::move(lines);
  free_.clear();
  used_.clear();
  freeSlots_ = 0;
  dropHash();
  source_ = std::move(source);
  version_ = nextVersion();
}

}  // namespace sobesednik
