// The line list: an ordered list of lines of Windows-1251 bytes, numbered from
// 0, through which every Base file is read and written. Lines are kept whole
// whatever their length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"

namespace sobesednik {

class LineList {
 public:
  // `io` carries the file operations of load and save; it must outlive the list.
  explicit LineList(FileIo& io = defaultFileIo()) : io_(&io) {}

  // Replaces the whole content with the lines of the Base file that the system
  // calls `name`, in plain text or RTF. Throws BaseFileError; on kCannotOpen
  // and kLoadStream the list keeps its previous content.
  void load(std::string_view name);

  // Number of lines.
  std::size_t count() const { return lines_.size(); }

  // Line i without a line break; the empty text for i at or beyond count().
  const std::string& line(std::size_t i) const;

  // Appends `text` as the new last line.
  void add(std::string text) { lines_.push_back(std::move(text)); }

  // Removes line i; the lines after it move up by one. An index at or beyond
  // count() removes nothing.
  void remove(std::size_t i);

  // Removes every line.
  void clear() { lines_.clear(); }

  // Writes every line to the Base file that the system calls `name` as one RTF
  // document, replacing its content atomically. Throws BaseFileError
  // (kCannotCreate, kSaveStream); the list is unchanged either way.
  void save(std::string_view name) const;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  FileIo* io_;
  std::vector<std::string> lines_;
};

}  // namespace sobesednik
