#include "line_list.h"

#include "base_file.h"

namespace sobesednik {

void LineList::load(std::string_view name) {
  lines_ = loadBaseFile(name, *io_);
}

const std::string& LineList::line(std::size_t i) const {
  static const std::string kEmpty;
  return i < lines_.size() ? lines_[i] : kEmpty;
}

void LineList::remove(std::size_t i) {
  if (i < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void LineList::save(std::string_view name) const {
  saveBaseFile(name, lines_, *io_);
}

}  // namespace sobesednik
