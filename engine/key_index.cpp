#include "key_index.h"

#include <algorithm>
#include <new>

#include "key_line.h"
#include "key_search.h"
#include "keyword_scan.h"

namespace sobesednik {
namespace {

constexpr std::uint32_t kNone = KeyTable::kNone;

// A line read by the line-by-line search costs about as much as this many
// probes of the index.
constexpr std::size_t kProbesPerLine = 8;

// Probes, or keys of a build, whose slots are fetched together.
constexpr std::size_t kBatch = 16;

// Flags of a stamp.
constexpr std::uint8_t kLive = 1;     // its line is in the list
constexpr std::uint8_t kKeyed = 2;    // its line is not line 0 and has a key delimiter
constexpr std::uint8_t kReplies = 4;  // ... with something after it

// The text by which a key is chained in the table: its word, so that the
// probes of the keyword stage, which are words of the input, find « КОТ»,
// «КОТ » and «КОТ» in one chain; a key of spaces alone by itself.
std::string_view chainText(std::string_view key) {
  const std::string_view word = keyPattern(key).word;
  return word.empty() ? key : word;
}

// How many of the key `lengths` (ascending) may be probed from a start with
// `rest` characters left in the input: all up to `rest`, or only those
// shorter than the start filter's when no key starts as the input does there
// (`startLengths` is 0).
std::size_t candidatesAt(const std::vector<std::size_t>& lengths, std::size_t rest,
                         std::uint64_t startLengths) {
  const std::size_t longest = startLengths != 0 ? rest : std::min(rest, StartFilter::kLength - 1);
  return static_cast<std::size_t>(std::upper_bound(lengths.begin(), lengths.end(), longest) -
                                  lengths.begin());
}

// What the index keeps of a line other than line 0: its flags (kKeyed,
// kReplies), and for a keyed line its tag and what the keyword stage matches
// of its key: the word (keyPattern), `offset` characters into the line and
// `length` long; `length` is 0 for a key of spaces alone, which never matches.
struct LineKey {
  std::uint8_t flags = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
  std::uint32_t tag = 0;
  bool matches() const { return (flags & kReplies) != 0 && length != 0; }
};

inline LineKey keyOf(std::string_view line) {
  LineKey key;
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string_view::npos) return key;
  key.flags = kKeyed;
  if (delimiter + 1 < line.size()) key.flags |= kReplies;
  const std::string_view text = line.substr(0, delimiter);
  const KeyPattern pattern = keyPattern(text);
  key.offset = static_cast<std::size_t>(pattern.word.data() - text.data());
  key.length = pattern.word.size();
  if (pattern.word.empty()) key.offset = 0;
  key.tag = keyTag(keyHash(chainText(text)));
  return key;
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
// a substring of `phraseKey`. A whole-word key is found only where its word
// stands in `phraseKey`. So every key found has its word (the key itself,
// for a key without a space at an end) as a substring, of a length that the
// word of some key with replies has. Every such substring is probed (the
// start filter passes over a substring only when no word of a key with
// replies of its length, StartFilter::kLength or more, starts as it does),
// and keys are chained by their words, so every line the stage would hit is
// a candidate; wordKeyFound, run on each candidate's key, drops the keys
// that are there but are not found (АБ in ААБ, « КОТ» in «СКОТ»). Of the
// lines with one word the one nearest the top is taken, and of all keys
// found the line nearest the top: the line where the line-by-line search
// stops.
std::optional<std::size_t> KeyIndex::keywordLine(std::string_view phraseKey) {
  if (!refresh()) {
    ++scans_;
    return firstKeywordLine(lines_, phraseKey);
  }
  if (lengths_.lines() == 0) return std::nullopt;
  if (lengths_.substringsOf(phraseKey.size(), kProbesPerLine * lengths_.lines()) >
      kProbesPerLine * lengths_.lines()) {
    ++scans_;
    return firstKeywordLine(lines_, phraseKey);
  }
  const std::uint32_t best = firstKeywordStamp(phraseKey);
  if (best == kNone) return std::nullopt;
  return lineOf(best);
}

// The stamp of keywordLine's line; kNone when there is none. At each start
// the lengths that the start filter rules out are passed over; the tags of a
// batch of probes are worked out first and their slots fetched together, so
// that the waits for memory overlap.
std::uint32_t KeyIndex::firstKeywordStamp(std::string_view phraseKey) const {
  const std::vector<std::size_t>& lengths = lengths_.lengths();
  std::uint32_t best = kNone;
  for (std::size_t start = 0; start < phraseKey.size(); ++start) {
    const std::size_t rest = phraseKey.size() - start;
    const std::uint64_t startLengths =
        rest >= StartFilter::kLength ? starts_.lengthsAt(phraseKey.substr(start)) : 0;
    const std::size_t candidates = candidatesAt(lengths, rest, startLengths);
    std::uint64_t hash = kKeyHashStart;
    std::size_t hashed = 0;
    for (std::size_t k = 0; k < candidates;) {
      std::size_t probed[kBatch];
      std::uint32_t tags[kBatch];
      std::size_t count = 0;
      for (; k < candidates && count < kBatch; ++k) {
        const std::size_t length = lengths[k];
        if (length >= StartFilter::kLength && !StartFilter::mayHave(startLengths, length)) continue;
        for (; hashed < length; ++hashed) hash = keyHashStep(hash, phraseKey[start + hashed]);
        probed[count] = length;
        tags[count] = keyTag(hash);
        table_.prefetch(tags[count]);
        ++count;
      }
      for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t head = table_.head(tags[j]);
        if (head < best)
          best = firstFound(head, best, phraseKey.substr(start, probed[j]), phraseKey);
      }
    }
  }
  return best;
}

// Of the chain from `head` on, the stamp nearer the top than `best` of the
// first line with replies whose key has the word `probe` and is found in
// `phraseKey` (wordKeyFound); `best` otherwise.
std::uint32_t KeyIndex::firstFound(std::uint32_t head, std::uint32_t best, std::string_view probe,
                                   std::string_view phraseKey) const {
  // The answer for each kind of key with this word (a space at its start, at
  // its end), once asked.
  std::optional<bool> found[4];
  // Stamps run in file order and kNone ends the chain, so the loop stops at
  // the first line that is no nearer the top than the best so far.
  for (std::uint32_t stamp = head; stamp < best; stamp = next_[stamp]) {
    if ((flags_[stamp] & kReplies) == 0) continue;
    const std::string_view line = lines_.line(lineOf(stamp));
    const std::string_view key = line.substr(0, findKeyDelimiter(line));
    const KeyPattern pattern = keyPattern(key);
    if (pattern.word != probe) continue;
    std::optional<bool>& kind = found[(pattern.wordStart ? 2 : 0) + (pattern.wordEnd ? 1 : 0)];
    if (!kind) kind = wordKeyFound(key, phraseKey);
    if (*kind) return stamp;
  }
  return best;
}

std::optional<std::size_t> KeyIndex::keyLine(std::string_view key) {
  if (!refresh()) return firstKeyLine(lines_, key);
  if (key.empty()) return std::nullopt;  // every key has a character
  for (std::uint32_t stamp = table_.head(keyTag(keyHash(chainText(key)))); stamp != kNone;
       stamp = next_[stamp]) {
    const std::size_t line = lineOf(stamp);
    if (learningKey(lines_.line(line)) == key) return line;
  }
  return std::nullopt;
}

void KeyIndex::add(std::string text) {
  const bool following = describesLines() && flags_.size() < kNone;
  LineKey key;
  if (following && lines_.count() >= 1) key = keyOf(text);
  lines_.add(std::move(text));
  if (!following) {
    version_.reset();
    return;
  }
  try {
    const auto stamp = static_cast<std::uint32_t>(flags_.size());
    pushStamp(kLive | key.flags);
    if ((key.flags & kKeyed) != 0) link(stamp, key.tag);
    if (key.matches()) {
      lengths_.add(key.length);
      starts_.note(
          std::string_view(lines_.line(lines_.count() - 1)).substr(key.offset, key.length));
    }
    version_ = lines_.version();
  } catch (const std::bad_alloc&) {
    forget();  // built again, or searched line by line, at the next question
  }
}

void KeyIndex::remove(std::size_t i) {
  // Line 0 is never keyed; when it goes, line 1 becomes the header line.
  const bool following = describesLines() && i >= 1 && i < lines_.count();
  std::uint32_t stamp = 0;
  LineKey key;
  if (following) {
    stamp = stampOf(i);
    if ((flags_[stamp] & kKeyed) != 0) key = keyOf(lines_.line(i));
  }
  const std::uint64_t before = lines_.version();
  lines_.remove(i);
  if (!following) {
    if (lines_.version() != before) version_.reset();
    return;
  }
  if ((key.flags & kKeyed) != 0) unlink(stamp, key.tag);
  if (key.matches()) lengths_.remove(key.length);
  flags_[stamp] = 0;
  live_.add(stamp, -1);
  ++dead_;
  version_ = lines_.version();
  if (dead_ > lines_.count()) forget();  // built again, without the dead stamps
}

void KeyIndex::replace(std::size_t i, std::string text) {
  // Line 0 is never keyed: what stands there changes nothing in the index.
  const bool following = describesLines() && i < lines_.count();
  std::uint32_t stamp = 0;
  LineKey before;
  LineKey after;
  if (following) {
    stamp = stampOf(i);
    if ((flags_[stamp] & kKeyed) != 0) before = keyOf(lines_.line(i));
    if (i >= 1) after = keyOf(text);
  }
  const std::uint64_t version = lines_.version();
  lines_.replace(i, std::move(text));
  if (!following) {
    if (lines_.version() != version) version_.reset();
    return;
  }
  try {
    if (after.matches()) {
      lengths_.add(after.length);
      starts_.note(std::string_view(lines_.line(i)).substr(after.offset, after.length));
    }
    if ((before.flags & kKeyed) != 0) unlink(stamp, before.tag);
    if (before.matches()) lengths_.remove(before.length);
    flags_[stamp] = static_cast<std::uint8_t>(kLive | after.flags);
    if ((after.flags & kKeyed) != 0) linkInOrder(stamp, after.tag);
    version_ = lines_.version();
  } catch (const std::bad_alloc&) {
    forget();  // built again, or searched line by line, at the next question
  }
}

// Makes the index describe the list as it is; false when there is no memory
// for it, and the caller searches line by line.
bool KeyIndex::refresh() {
  if (describesLines()) return true;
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
  live_.assign(n, 1);
  table_.reset(n);

  // From the bottom up, so that each chain, built by putting in front, runs
  // in file order; the keys of a batch of lines are read first and their
  // slots fetched together.
  for (std::size_t end = n; end > 1;) {
    const std::size_t begin = end - std::min(kBatch, end - 1);
    std::uint32_t tags[kBatch];
    for (std::size_t i = end; i-- > begin;) tags[end - 1 - i] = readKeyLine(i);
    for (std::size_t i = end; i-- > begin;)
      if ((flags_[i] & kKeyed) != 0)
        next_[i] = table_.exchange(tags[end - 1 - i], static_cast<std::uint32_t>(i));
    end = begin;
  }
  version_ = lines_.version();
  ++builds_;
}

// Flags line i (not line 0) by its key, counts and notes the key of a line
// with replies, and starts fetching the key's slot; returns the key's tag.
std::uint32_t KeyIndex::readKeyLine(std::size_t i) {
  const std::string_view line = lines_.line(i);
  const LineKey key = keyOf(line);
  if ((key.flags & kKeyed) == 0) return 0;
  flags_[i] |= key.flags;
  table_.prefetch(key.tag);
  if (key.matches()) {
    lengths_.add(key.length);
    starts_.note(line.substr(key.offset, key.length));
  }
  return key.tag;
}

void KeyIndex::forget() {
  version_.reset();
  std::vector<std::uint8_t>().swap(flags_);
  std::vector<std::uint32_t>().swap(next_);
  live_.clear();
  dead_ = 0;
  table_.clear();
  lengths_.clear();
  starts_.clear();
}

void KeyIndex::pushStamp(std::uint8_t flags) {
  flags_.push_back(flags);
  next_.push_back(kNone);
  live_.pushBack((flags & kLive) != 0 ? 1 : 0);
}

// Puts `stamp`, the newest stamp, at the end of the chain of `tag`.
void KeyIndex::link(std::uint32_t stamp, std::uint32_t tag) {
  std::uint32_t last = table_.head(tag);
  if (last == kNone) {
    table_.exchange(tag, stamp);
    return;
  }
  while (next_[last] != kNone) last = next_[last];
  next_[last] = stamp;
}

// Puts `stamp`, a line's in the middle of the list, into the chain of `tag`
// where its place in file order is. Throws std::bad_alloc for a new tag
// when the table cannot grow.
void KeyIndex::linkInOrder(std::uint32_t stamp, std::uint32_t tag) {
  const std::uint32_t head = table_.head(tag);
  if (head == kNone || stamp < head) {
    next_[stamp] = head;
    table_.exchange(tag, stamp);
    return;
  }
  std::uint32_t before = head;
  while (next_[before] != kNone && next_[before] < stamp) before = next_[before];
  next_[stamp] = next_[before];
  next_[before] = stamp;
}

// Takes `stamp` out of the chain of `tag`; the table loses `tag` with its
// last stamp. Allocates nothing.
void KeyIndex::unlink(std::uint32_t stamp, std::uint32_t tag) {
  const std::uint32_t head = table_.head(tag);
  if (head == stamp) {
    if (next_[stamp] == kNone) {
      table_.erase(tag);
    } else {
      table_.exchange(tag, next_[stamp]);
    }
  } else {
    std::uint32_t before = head;
    while (next_[before] != stamp) before = next_[before];
    next_[before] = next_[stamp];
  }
  next_[stamp] = kNone;
}

}  // namespace sobesednik
