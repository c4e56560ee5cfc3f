#include "base_browser.h"

#include <algorithm>
#include <cstring>

#include "base_names.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

// Where `needle` (not empty) first stands in `text` from `from` on; npos
// when nowhere. The C library's memmem where there is one: it looks at
// several bytes at a time.
std::size_t findIn(std::string_view text, std::size_t from, std::string_view needle) {
  if (needle.size() == 1) return text.find(needle[0], from);
#if defined(__GLIBC__)
  const void* hit = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return hit == nullptr ? std::string_view::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
#else
  return text.find(needle, from);
#endif
}

}  // namespace

const std::array<std::string_view, BaseBrowser::kFiles>& BaseBrowser::files() {
  static const std::array<std::string_view, kFiles> kNames = {kWordsDat,  kW1Dat, kW2Dat,
                                                              kPovtorDat, kXDat,  kPauseDat};
  return kNames;
}

void BaseBrowser::reset(const BaseLists& lists) {
  const std::array<const LineList*, kFiles> lines = {&lists.words,  &lists.w1, &lists.w2,
                                                     &lists.povtor, &lists.x,  &lists.pause};
  for (std::size_t f = 0; f < kFiles; ++f) {
    const LineList& list = *lines[f];
    File& file = files_[f];
    std::size_t size = 0;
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
    file.starts.push_back(file.text.size());
    file.folded = file.text;
    upperFoldInPlace(file.folded);
    file.first = f == 0 ? std::min<std::size_t>(1, file.lineCount()) : 0;
  }
  search(std::string(query_));
}

void BaseBrowser::search(std::string_view query) {
  query_ = std::string(query);
  const std::string folded = upperFold(query);
  for (File& file : files_) searchFile(file, folded);
  countRows();
}

void BaseBrowser::searchFile(File& file, const std::string& folded) {
  file.found.clear();
  file.searched = !folded.empty();
  if (!file.searched) return;
  const std::string_view text = file.folded;
  std::size_t from = file.starts[file.first];
  while (from < text.size()) {
    const std::size_t at = findIn(text, from, folded);
    if (at == std::string_view::npos) break;
    // The line that holds the hit; the search goes on after it.
    const auto next = std::upper_bound(file.starts.begin(), file.starts.end(), at);
    file.found.push_back(static_cast<std::uint32_t>(next - file.starts.begin() - 1));
    from = *next;
  }
}

void BaseBrowser::countRows() {
  rowCount_ = 0;
  headers_ = 0;
  for (std::size_t f = 0; f < kFiles; ++f) {
    const File& file = files_[f];
    if (file.searched && file.found.empty()) {
      firstRow_[f] = std::string::npos;
      continue;
    }
    firstRow_[f] = rowCount_;
    rowCount_ += 1 + file.shown();
    ++headers_;
  }
}

BaseBrowser::Row BaseBrowser::row(std::size_t i) const {
  Row row;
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
  const auto at = std::lower_bound(file.found.begin(), file.found.end(), line);
  if (at == file.found.end() || *at != line) return std::nullopt;
  return firstRow_[f] + 1 + static_cast<std::size_t>(at - file.found.begin());
}

}  // namespace sobesednik
