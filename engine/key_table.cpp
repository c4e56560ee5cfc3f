#include "key_table.h"

#include <algorithm>
#include <bit>

namespace sobesednik {

void KeyTable::reset(std::size_t tags) {
  try {
    slots_.assign(std::max<std::size_t>(16, std::bit_ceil(2 * tags)), Slot{0, kNone});
  } catch (...) {
    clear();
    throw;
  }
  used_ = 0;
  describeSlots();
}

void KeyTable::clear() {
  std::vector<Slot>().swap(slots_);
  used_ = 0;
  describeSlots();
}

void KeyTable::describeSlots() {
  probed_ = slots_.empty() ? &kEmpty : slots_.data();
  mask_ = slots_.empty() ? 0 : slots_.size() - 1;
}

void KeyTable::grow() {
  std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()), Slot{0, kNone});
  old.swap(slots_);
  describeSlots();
  for (const Slot& slot : old)
    if (slot.head != kNone) slots_[slotOf(slot.tag)] = slot;
}

// Frees the slot and moves up the slots after it that may take its place, so
// that no search stops early at the hole.
void KeyTable::erase(std::uint32_t tag) {
  const std::size_t mask = mask_;
  std::size_t hole = slotOf(tag);
  if (probed_[hole].head == kNone) return;
  for (std::size_t i = (hole + 1) & mask; slots_[i].head != kNone; i = (i + 1) & mask) {
    const std::size_t home = slots_[i].tag & mask;
    // Slot i may move to the hole when the hole lies between its home and it.
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole].head = kNone;
  --used_;
}

}  // namespace sobesednik
