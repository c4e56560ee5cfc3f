#include "key_index.h"

#include <algorithm>
#include <bit>
#include <new>

#include "key_line.h"
#include "key_search.h"
#include "keyword_scan.h"

namespace sobesednik {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The start filter: the first 3 characters of keys, hashed to one of 2^18 bits.
constexpr std::size_t kStart = 3;
constexpr unsigned kStartBits = 18;

// Probes, or keys of a build, whose slots are fetched together.
constexpr std::size_t kBatch = 16;

// Key lengths that a build counts in a plain array.
constexpr std::size_t kShortLengths = 256;

void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Flags of a stamp.
constexpr std::uint8_t kLive = 1;     // its line is in the list
constexpr std::uint8_t kKeyed = 2;    // its line is not line 0 and has a key delimiter
constexpr std::uint8_t kReplies = 4;  // ... with something after it

// FNV-1a, one byte at a time, so that the hash of a substring one character
// longer costs one step.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;

std::uint64_t hashStep(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = kHashStart;
  for (char c : text) hash = hashStep(hash, c);
  return hash;
}

// 32 well-mixed bits of a hash: they name the key in the table and give its
// home slot. Keys whose tags are equal share a chain; every candidate's text
// is compared before it counts.
std::uint32_t tagOf(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash >> 32);
}

bool sameFile(const ListSource& a, const ListSource& b) {
  return a.path == b.path && a.identity == b.identity;
}

}  // namespace

// The keyword stage's line, without reading every line.
//
// Why probing the substrings of `phraseKey` misses no hit: keywordFound
// answers found only when its count of matched characters reaches the key's
// length L. Each step takes the next input character: when it equals the key
// character at the count, the count goes up by one; otherwise the count goes
// back to 0 (and the next character is compared with the key's first). So
// the count is always the number of characters just taken, one after
// another, that equal the key's first characters in order, and when it
// reaches L the last L characters taken are the key: a key the scan finds is
// a substring of `phraseKey`, of a length that some key with replies has.
// Every such substring is probed (the start filter passes over a start only
// when no key of kStart or more characters starts there), so every line the
// scan would hit is a candidate; the scan itself, run on each candidate's
// key, drops the keys that are substrings but are not found (АБ in ААБ). Of
// the lines with one key the one nearest the top is taken, and of all keys
// found the line nearest the top: the line where the line-by-line search
// stops.
std::optional<std::size_t> KeyIndex::keywordLine(std::string_view phraseKey) {
  if (!refresh()) {
    ++scans_;
    return firstKeywordLine(lines_, phraseKey);
  }
  if (replyLines_ == 0) return std::nullopt;
  const std::size_t n = phraseKey.size();
  if (probesFor(n) > replyLines_) {
    ++scans_;
    return firstKeywordLine(lines_, phraseKey);
  }

  const std::size_t mask = slots_.size() - 1;
  std::uint32_t best = kNone;
  for (std::size_t start = 0; start < n; ++start) {
    // The key lengths to probe here: all up to the end of the input, or only
    // those shorter than kStart when no key starts as the input does here.
    const bool mayStart = n - start >= kStart && mayStartKey(phraseKey.substr(start, kStart));
    const std::size_t longest = mayStart ? n - start : std::min(n - start, kStart - 1);
    const std::size_t probes = static_cast<std::size_t>(
        std::upper_bound(lengths_.begin(), lengths_.end(), longest) - lengths_.begin());

    // The tags of a batch of probes are worked out first and their slots
    // fetched together, so that the waits for memory overlap.
    std::uint64_t hash = kHashStart;
    std::size_t hashed = 0;
    for (std::size_t batch = 0; batch < probes; batch += kBatch) {
      std::uint32_t tags[kBatch];
      const std::size_t count = std::min(kBatch, probes - batch);
      for (std::size_t k = 0; k < count; ++k) {
        for (; hashed < lengths_[batch + k]; ++hashed)
          hash = hashStep(hash, phraseKey[start + hashed]);
        tags[k] = tagOf(hash);
        prefetch(&slots_[tags[k] & mask]);
      }
      for (std::size_t k = 0; k < count; ++k) {
        const Slot* slot = findSlot(tags[k]);
        if (slot != nullptr && slot->head < best)
          best =
              firstFound(slot->head, best, phraseKey.substr(start, lengths_[batch + k]), phraseKey);
      }
    }
  }
  if (best == kNone) return std::nullopt;
  return lineOf(best);
}

// Of the chain from `head` on, the stamp nearer the top than `best` of the
// first line with replies whose key is `probe`, when the keyword scan finds
// `probe` in `phraseKey`; `best` otherwise.
std::uint32_t KeyIndex::firstFound(std::uint32_t head, std::uint32_t best, std::string_view probe,
                                   std::string_view phraseKey) const {
  std::optional<bool> found;  // the scan's answer for this key, once asked
  // Stamps run in file order and kNone ends the chain, so the loop stops at
  // the first line that is no nearer the top than the best so far.
  for (std::uint32_t stamp = head; stamp < best; stamp = next_[stamp]) {
    if ((flags_[stamp] & kReplies) == 0) continue;
    const std::string_view line = lines_.line(lineOf(stamp));
    if (findKeyDelimiter(line) != probe.size() || !line.starts_with(probe)) continue;
    if (!found) found = keywordFound(probe, phraseKey);
    if (*found) return stamp;
  }
  return best;
}

std::optional<std::size_t> KeyIndex::keyLine(std::string_view key) {
  if (!refresh()) return firstKeyLine(lines_, key);
  if (key.empty()) return std::nullopt;  // every key has a character
  const Slot* slot = findSlot(tagOf(hashOf(key)));
  if (slot == nullptr) return std::nullopt;
  for (std::uint32_t stamp = slot->head; stamp != kNone; stamp = next_[stamp]) {
    const std::size_t line = lineOf(stamp);
    if (learningKey(lines_.line(line)) == key) return line;
  }
  return std::nullopt;
}

void KeyIndex::add(std::string text) {
  const bool following = describesLines() && flags_.size() < kNone;
  std::uint8_t flags = kLive;
  std::size_t delimiter = std::string::npos;
  std::uint32_t tag = 0;
  if (following && lines_.count() >= 1) {
    delimiter = findKeyDelimiter(text);
    if (delimiter != std::string::npos) {
      flags |= kKeyed;
      if (delimiter + 1 < text.size()) flags |= kReplies;
      tag = tagOf(hashOf(std::string_view(text).substr(0, delimiter)));
    }
  }
  lines_.add(std::move(text));
  if (!following) {
    version_.reset();
    return;
  }
  try {
    const auto stamp = static_cast<std::uint32_t>(flags_.size());
    pushStamp(flags);
    if ((flags & kKeyed) != 0) link(stamp, tag);
    if ((flags & kReplies) != 0) {
      countLength(delimiter, +1);
      noteStart(std::string_view(lines_.line(lines_.count() - 1)).substr(0, delimiter));
    }
    version_ = lines_.version();
    source_.reset();
  } catch (const std::bad_alloc&) {
    forget();  // built again, or searched line by line, at the next question
  }
}

void KeyIndex::remove(std::size_t i) {
  // Line 0 is never keyed; when it goes, line 1 becomes the header line.
  const bool following = describesLines() && i >= 1 && i < lines_.count();
  std::uint32_t stamp = 0;
  std::uint8_t flags = 0;
  std::size_t delimiter = std::string::npos;
  std::uint32_t tag = 0;
  if (following) {
    stamp = static_cast<std::uint32_t>(stampOf(i));
    flags = flags_[stamp];
    if ((flags & kKeyed) != 0) {
      const std::string_view line = lines_.line(i);
      delimiter = findKeyDelimiter(line);
      tag = tagOf(hashOf(line.substr(0, delimiter)));
    }
  }
  const std::uint64_t before = lines_.version();
  lines_.remove(i);
  if (!following) {
    if (lines_.version() != before) version_.reset();
    return;
  }
  if ((flags & kKeyed) != 0) unlink(stamp, tag);
  if ((flags & kReplies) != 0) countLength(delimiter, -1);
  flags_[stamp] = 0;
  for (std::size_t k = stamp + 1; k <= live_.size(); k += k & (~k + 1)) --live_[k - 1];
  ++dead_;
  version_ = lines_.version();
  source_.reset();
  if (dead_ > lines_.count()) forget();  // built again, without the dead stamps
}

// Makes the index describe the list as it is; false when there is no memory
// for it, and the caller searches line by line.
bool KeyIndex::refresh() {
  const std::optional<ListSource>& now = lines_.source();
  if (describesLines()) {
    if (now && !(source_ && sameFile(*source_, *now))) source_ = now;
    return true;
  }
  // Loaded anew from the very file that the described lines were.
  if (version_ && source_ && now && sameFile(*source_, *now)) {
    version_ = lines_.version();
    return true;
  }
  try {
    build();
    return true;
  } catch (const std::bad_alloc&) {
    forget();
    return false;
  }
}

void KeyIndex::build() {
  forget();
  const std::size_t n = lines_.count();
  if (n >= kNone) throw std::bad_alloc();  // stamps are 32 bits

  flags_.assign(n, kLive);
  next_.assign(n, kNone);
  live_.resize(n);
  for (std::size_t k = 1; k <= n; ++k) live_[k - 1] = static_cast<std::uint32_t>(k & (~k + 1));
  slots_.assign(std::max<std::size_t>(16, std::bit_ceil(2 * n)), Slot{0, kNone});

  const std::size_t mask = slots_.size() - 1;
  std::vector<std::size_t> shortLengths(kShortLengths);  // lines with replies per key length

  // From the bottom up, so that each chain, built by putting in front, runs
  // in file order; the keys of a batch of lines are hashed first and their
  // slots fetched together.
  for (std::size_t end = n; end > 1;) {
    const std::size_t begin = end - std::min(kBatch, end - 1);
    std::uint32_t tags[kBatch];
    for (std::size_t i = end; i-- > begin;) {
      const std::string_view line = lines_.line(i);
      const std::size_t delimiter = findKeyDelimiter(line);
      if (delimiter == std::string_view::npos) continue;
      const std::string_view key = line.substr(0, delimiter);
      tags[end - 1 - i] = tagOf(hashOf(key));
      prefetch(&slots_[tags[end - 1 - i] & mask]);
      flags_[i] |= kKeyed;
      if (delimiter + 1 < line.size()) {
        flags_[i] |= kReplies;
        if (delimiter < kShortLengths) {
          ++shortLengths[delimiter];
        } else {
          ++lengthCounts_[delimiter];
        }
        noteStart(key);
      }
    }
    for (std::size_t i = end; i-- > begin;) {
      if ((flags_[i] & kKeyed) == 0) continue;
      const std::uint32_t tag = tags[end - 1 - i];
      std::size_t at = tag & mask;
      while (slots_[at].head != kNone && slots_[at].tag != tag) at = (at + 1) & mask;
      if (slots_[at].head == kNone) ++used_;
      next_[i] = slots_[at].head;
      slots_[at] = Slot{tag, static_cast<std::uint32_t>(i)};
    }
    end = begin;
  }
  for (std::size_t length = 0; length < kShortLengths; ++length)
    if (shortLengths[length] > 0) lengthCounts_[length] = shortLengths[length];
  for (const auto& [length, lines] : lengthCounts_) {
    lengths_.push_back(length);
    replyLines_ += lines;
  }
  version_ = lines_.version();
  source_ = lines_.source();
  ++builds_;
}

void KeyIndex::forget() {
  version_.reset();
  source_.reset();
  std::vector<std::uint8_t>().swap(flags_);
  std::vector<std::uint32_t>().swap(next_);
  std::vector<std::uint32_t>().swap(live_);
  std::vector<Slot>().swap(slots_);
  dead_ = 0;
  used_ = 0;
  lengthCounts_.clear();
  lengths_.clear();
  replyLines_ = 0;
  std::vector<std::uint64_t>().swap(starts_);
}

// The stamps' live flags are kept in a Fenwick tree: live_[k - 1] holds the
// number of live stamps among stamps k - lowbit(k) to k - 1.

std::size_t KeyIndex::lineOf(std::uint32_t stamp) const {
  std::size_t before = 0;
  for (std::size_t k = stamp; k > 0; k &= k - 1) before += live_[k - 1];
  return before;
}

std::size_t KeyIndex::stampOf(std::size_t line) const {
  // The smallest count of stamps that holds line + 1 live ones, less one.
  std::size_t taken = 0;
  std::size_t rest = line + 1;
  for (std::size_t step = std::bit_floor(live_.size()); step > 0; step >>= 1) {
    if (taken + step <= live_.size() && live_[taken + step - 1] < rest) {
      taken += step;
      rest -= live_[taken - 1];
    }
  }
  return taken;
}

void KeyIndex::pushStamp(std::uint8_t flags) {
  const std::size_t k = live_.size() + 1;
  const std::size_t low = k & (~k + 1);
  // Live stamps among stamps k - low to k - 2, then this one.
  std::uint32_t value = static_cast<std::uint32_t>(lineOf(static_cast<std::uint32_t>(k - 1)) -
                                                   lineOf(static_cast<std::uint32_t>(k - low)));
  if ((flags & kLive) != 0) ++value;
  flags_.push_back(flags);
  next_.push_back(kNone);
  live_.push_back(value);
}

KeyIndex::Slot* KeyIndex::findSlot(std::uint32_t tag) {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.head == kNone) return nullptr;
    if (slot.tag == tag) return &slot;
  }
}

void KeyIndex::insertSlot(std::uint32_t tag, std::uint32_t head) {
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()), Slot{0, kNone});
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old)
      if (slot.head != kNone) insertSlot(slot.tag, slot.head);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = tag & mask;
  while (slots_[i].head != kNone) i = (i + 1) & mask;
  slots_[i] = Slot{tag, head};
  ++used_;
}

// Frees a slot and moves up the slots after it that may take its place, so
// that no search stops early at the hole.
void KeyIndex::eraseSlot(Slot* slot) {
  const std::size_t mask = slots_.size() - 1;
  auto hole = static_cast<std::size_t>(slot - slots_.data());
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

// Puts `stamp`, the newest stamp, at the end of the chain of `tag`.
void KeyIndex::link(std::uint32_t stamp, std::uint32_t tag) {
  Slot* slot = findSlot(tag);
  if (slot == nullptr) {
    insertSlot(tag, stamp);
    return;
  }
  std::uint32_t last = slot->head;
  while (next_[last] != kNone) last = next_[last];
  next_[last] = stamp;
}

void KeyIndex::unlink(std::uint32_t stamp, std::uint32_t tag) {
  Slot* slot = findSlot(tag);
  if (slot->head == stamp) {
    slot->head = next_[stamp];
    if (slot->head == kNone) eraseSlot(slot);
  } else {
    std::uint32_t before = slot->head;
    while (next_[before] != stamp) before = next_[before];
    next_[before] = next_[stamp];
  }
  next_[stamp] = kNone;
}

void KeyIndex::countLength(std::size_t length, int change) {
  if (change > 0) {
    if (++lengthCounts_[length] == 1)
      lengths_.insert(std::lower_bound(lengths_.begin(), lengths_.end(), length), length);
    ++replyLines_;
  } else {
    const auto counted = lengthCounts_.find(length);
    if (--counted->second == 0) {
      lengthCounts_.erase(counted);
      lengths_.erase(std::lower_bound(lengths_.begin(), lengths_.end(), length));
    }
    --replyLines_;
  }
}

namespace {

std::size_t startBit(std::string_view text) {
  const std::uint32_t first = static_cast<unsigned char>(text[0]) << 16 |
                              static_cast<unsigned char>(text[1]) << 8 |
                              static_cast<unsigned char>(text[2]);
  return (first * 0x9E3779B1u) >> (32 - kStartBits);
}

}  // namespace

void KeyIndex::noteStart(std::string_view key) {
  if (key.size() < kStart) return;
  if (starts_.empty()) starts_.assign((std::size_t{1} << kStartBits) / 64, 0);
  const std::size_t bit = startBit(key);
  starts_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// False when no key with replies starts with the first kStart characters of `text`.
bool KeyIndex::mayStartKey(std::string_view text) const {
  if (starts_.empty()) return false;
  const std::size_t bit = startBit(text);
  return (starts_[bit / 64] >> (bit % 64) & 1) != 0;
}

// The substrings of an input of `inputLength` characters that keywordLine
// would probe, counted only until they outnumber the lines with replies.
std::size_t KeyIndex::probesFor(std::size_t inputLength) const {
  std::size_t probes = 0;
  for (std::size_t length : lengths_) {
    if (length > inputLength || probes > replyLines_) break;
    probes += inputLength - length + 1;
  }
  return probes;
}

}  // namespace sobesednik
