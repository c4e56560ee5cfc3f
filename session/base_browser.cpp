/*
 * Keeps, for each Base file, its lines joined into one text with "\n" after each, a table of where
 * each line starts, and a searchFold-ed copy to search in. reset rebuilds these from the engine's
 * lists and runs the last query again. search records, for each file, the ascending numbers of the
 * lines that hold the query. countRows then lays out the rows: a header for each file, followed by
 * its shown lines. row and rowOf convert between a row number and a (file, line) pair by
 * arithmetic from firstRow_, using `found` only for a file that was searched.
 */
#include "base_browser.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base_names.h"
#include "search_fold.h"

namespace sobesednik {
namespace {

// Where `needle` (not empty) first stands in `text` from `from` on; npos
// when nowhere. Sixteen places are tried at once for the needle's first and
// last byte, and only where both stand are the bytes between compared.
std::size_t findIn(std::string_view text, std::size_t from, std::string_view needle) {
  // A one-byte needle is left to string_view::find. The vector loop below needs the needle's first
  // and last bytes to be distinct places.
  if (needle.size() == 1) return text.find(needle[0], from);
  if (from >= text.size() || text.size() - from < needle.size()) return std::string_view::npos;
  const std::size_t last = needle.size() - 1;
  // For example, a text of 10 bytes and a needle of 3 give end 8, so a match may start at places
  // from..7.
  const std::size_t end = text.size() - last;  // the places a match may start, from..end-1
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i final = _mm_set1_epi8(needle.back());
  // The bound at + 16 <= end is the same as at + last + 16 <= size, so both 16-byte loads stay
  // inside the text. A bit of `mask` is set where a place holds both the needle's first byte and,
  // `last` bytes on, its last byte.
  for (; at + 16 <= end; at += 16) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + last));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, final))));
    while (mask != 0) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(mask));
      // Only the bytes between the first and the last are compared. For a 2-byte needle this is
      // zero bytes, which memcmp treats as equal.
      if (std::memcmp(text.data() + place + 1, needle.data() + 1, last - 1) == 0) return place;
      // Clears the lowest set bit, so the next candidate in this block is tried.
      mask &= mask - 1;
    }
  }
#endif
  // Finishes the places the 16-wide loop did not reach, or, without SSE2, tries every place.
  for (; at < end; ++at)
    if (text.compare(at, needle.size(), needle) == 0) return at;
  return std::string_view::npos;
}

// The line that holds place `at`, at or after line `line` (the line of an
// earlier place): a few lines on are looked at one by one, then the rest
// halved.
std::size_t lineOf(const std::vector<std::size_t>& starts, std::size_t line, std::size_t at) {
  // A line holds `at` when the next line starts after it. Hits often lie a few lines on, so up to
  // 8 lines are tried in turn before upper_bound searches the rest. Since `at` is inside the text
  // and the table ends with the text's size, the search stops within the table.
  for (int step = 0; step < 8; ++step, ++line)
    if (starts[line + 1] > at) return line;
  return static_cast<std::size_t>(
      std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(line), starts.end(), at) -
      starts.begin() - 1);
}

}  // namespace

// The order matches the lists in reset: index 0 is Words.Dat, which other code tests for by that
// index.
const std::array<std::string_view, BaseBrowser::kFiles>& BaseBrowser::files() {
  static const std::array<std::string_view, kFiles> kNames = {
      kWordsDat, kW1Dat, kW2Dat, kPovtorDat, kXDat, kPauseDat, kNameDat};
  return kNames;
}

void BaseBrowser::reset(const BaseLists& lists) {
  const std::array<const LineList*, kFiles> lines = {
      &lists.words, &lists.w1, &lists.w2, &lists.povtor, &lists.x, &lists.pause, &lists.name};
  for (std::size_t f = 0; f < kFiles; ++f) {
    const LineList& list = *lines[f];
    File& file = files_[f];
    std::size_t size = 0;
    // This first walk only adds up each line plus its "\n", so the text can be reserved before the
    // lines are appended.
    list.findLine(0, [&](std::string_view line) {
      size += line.size() + 1;
      return false;
    });
    file.text.clear();
    file.text.reserve(size);
    file.starts.clear();
    file.starts.reserve(list.count() + 1);
    list.findLine(0, [&](std::string_view line) {
      file.starts.push_back(file.text.size());
      file.text.append(line);
      file.text.push_back('\n');
      return false;
    });
    // The closing entry is the text's size, so line i spans starts[i] up to starts[i+1] - 1, its
    // "\n" left out. lineCount() is then starts.size() - 1.
    file.starts.push_back(file.text.size());
    // Hits found in the folded copy are turned into lines through the same starts table.
    file.folded = file.text;
    searchFoldInPlace(file.folded);
    file.first = f == 0 ? std::min<std::size_t>(1, file.lineCount()) : 0;
  }
  search(std::string(query_));
}

void BaseBrowser::release() {
  // Swapped, not assigned: a string assigned an empty one keeps its buffer.
  for (File& file : files_) {
    File empty;
    std::swap(file, empty);
  }
  firstRow_.fill(std::string::npos);
  rowCount_ = 0;
  headers_ = 0;
}

void BaseBrowser::search(std::string_view query) {
  query_ = std::string(query);
  const std::string folded = searchFold(query);
  for (std::size_t f = 0; f < kFiles; ++f)
    searchFile(files_[f], folded, files()[f] == kW1Dat || files()[f] == kW2Dat);
  countRows();
}

void BaseBrowser::searchFile(File& file, const std::string& folded, bool inputs) {
  file.found.clear();
  // An empty query leaves `searched` false, so shown() then counts every line from `first`.
  file.searched = !folded.empty();
  if (!file.searched) return;
  const std::string_view text = file.folded;
  std::size_t line = file.first;
  std::size_t from = file.starts[line];
  while (from < text.size()) {
    const std::size_t at = findIn(text, from, folded);
    if (at == std::string_view::npos) break;
    // The line that holds the hit; the search goes on after it.
    line = lineOf(file.starts, line, at);
    file.found.push_back(static_cast<std::uint32_t>(line));
    // After a hit the search jumps to the start of the next line. Each line is therefore recorded
    // once, in ascending order, which the merge in addShownForms and the lower_bound in rowOf rely
    // on.
    from = file.starts[++line];
  }
  // The shown forms are looked at only for a query that ends in ".".
  if (inputs && folded.back() == '.') addShownForms(file, folded);
}

// The stored inputs whose shown form, not they, holds `folded` at its end,
// added among the lines found.
void BaseBrowser::addShownForms(File& file, const std::string& folded) {
  std::vector<std::uint32_t> all;
  all.reserve(file.found.size());
  std::size_t k = 0;
  // Walks every shown line in order, alongside `found`. A line already found is kept; any other
  // line's folded text, without its "\n", is tested by shownEndHolds. The result stays ascending.
  for (std::size_t line = file.first; line < file.lineCount(); ++line) {
    if (k < file.found.size() && file.found[k] == line) {
      all.push_back(file.found[k++]);
      continue;
    }
    const std::size_t start = file.starts[line];
    const std::string_view text(file.folded.data() + start, file.starts[line + 1] - start - 1);
    if (shownEndHolds(text, folded)) all.push_back(static_cast<std::uint32_t>(line));
  }
  file.found = std::move(all);
}

void BaseBrowser::countRows() {
  rowCount_ = 0;
  headers_ = 0;
  for (std::size_t f = 0; f < kFiles; ++f) {
    const File& file = files_[f];
    // A searched file with no hits gets no header row. A file that was not searched always gets
    // one, even when it has no lines.
    if (file.searched && file.found.empty()) {
      firstRow_[f] = std::string::npos;
      continue;
    }
    firstRow_[f] = rowCount_;
    // For example, with a header at row 0 and 3 lines found, the next file's header is row 4.
    rowCount_ += 1 + file.shown();
    ++headers_;
  }
}

std::string_view BaseBrowser::line(std::size_t f, std::size_t line) const {
  const File& file = files_[f];
  return std::string_view(file.text).substr(file.starts[line],
                                            file.starts[line + 1] - file.starts[line] - 1);
}

BaseBrowser::Row BaseBrowser::row(std::size_t i) const {
  Row row;
  // Walks the files backwards to the last file whose header row is at or before `i`; row `i` lies
  // in that file's block. For example, with header rows {0, npos, 4}, row 5 falls to file 2 with k
  // = 0.
  for (std::size_t f = kFiles; f-- > 0;) {
    if (firstRow_[f] == std::string::npos || firstRow_[f] > i) continue;
    const File& file = files_[f];
    row.file = f;
    if (i == firstRow_[f]) {
      row.header = true;
      row.matches = file.shown();
      return row;
    }
    const std::size_t k = i - firstRow_[f] - 1;
    // `k` counts among the file's shown lines: an index into `found`, or an offset from `first`.
    row.line = file.searched ? file.found[k] : file.first + k;
    row.text = std::string_view(file.text).substr(
        file.starts[row.line], file.starts[row.line + 1] - file.starts[row.line] - 1);
    return row;
  }
  return row;
}

std::optional<std::size_t> BaseBrowser::rowOf(std::size_t f, std::size_t line) const {
  if (f >= kFiles || firstRow_[f] == std::string::npos) return std::nullopt;
  const File& file = files_[f];
  if (!file.searched) {
    if (line < file.first || line >= file.lineCount()) return std::nullopt;
    return firstRow_[f] + 1 + line - file.first;
  }
  // `found` is ascending, so a binary search finds the line's place among the shown lines.
  const auto at = std::lower_bound(file.found.begin(), file.found.end(), line);
  if (at == file.found.end() || *at != line) return std::nullopt;
  return firstRow_[f] + 1 + static_cast<std::size_t>(at - file.found.begin());
}

}  // namespace sobesednik
