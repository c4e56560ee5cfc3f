#include "line_list.h"

#include <algorithm>
#include <atomic>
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
  lines_ = std::move(lines);
}

const std::string& LineList::line(std::size_t i) const {
  static const std::string kEmpty;
  return i < lines_.size() ? lines_[i] : kEmpty;
}

void LineList::add(std::string text) {
  refuseLineBreaks(text);
  source_.reset();
  version_ = nextVersion();
  lines_.push_back(std::move(text));
}

void LineList::remove(std::size_t i) {
  if (i >= lines_.size()) return;
  source_.reset();
  version_ = nextVersion();
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void LineList::clear() {
  source_.reset();
  version_ = nextVersion();
  lines_.clear();
}

void LineList::assign(std::vector<std::string> lines, std::optional<ListSource> source) {
  lines_ = std::move(lines);
  source_ = std::move(source);
  version_ = nextVersion();
}

}  // namespace sobesednik
