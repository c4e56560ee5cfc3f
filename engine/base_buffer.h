// A line list that loads and saves Base files and skips a load that would
// only read back what it already holds.
//
// After a load or a save the buffer remembers the file's identity (device,
// inode, size, modification and change times). A later load of the same file
// into the unchanged buffer still opens the file, so a missing or unreadable
// file fails as always, but reads and parses nothing when the identity is the
// same. A file that another program has changed since is read again.
//
// File times have a coarse grain, so a file that another program wrote in
// place in the last moments could be written again, same size, within the same
// grain. A load therefore remembers a file only when its modification time is
// older than kRecentWriteNanoseconds; a save remembers the file that it has just made.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "file_io.h"
#include "line_list.h"

namespace sobesednik {

class BaseBuffer {
 public:
  // A file modified less than this long ago is read again at every load.
  static constexpr long kRecentWriteNanoseconds = 100'000'000;

  // `io` carries every file operation; it must outlive the buffer.
  explicit BaseBuffer(FileIo& io = defaultFileIo());

  // Replaces the content with the lines of the Base file that the system
  // calls `name`. Throws BaseFileError as LineList::load does; on
  // kCannotOpen the content stays as it was.
  void load(std::string_view name);

  // Writes every line to the Base file `name` as RTF. Throws BaseFileError as
  // LineList::save does; the content is unchanged either way.
  void save(std::string_view name);

  std::size_t count() const { return list_.count(); }
  // Line i; the empty text at or beyond count().
  const std::string& line(std::size_t i) const { return list_.line(i); }
  // Appends `text` as the new last line.
  void add(std::string text);
  // Removes line i; an index at or beyond count() removes nothing.
  void remove(std::size_t i);

 private:
  struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const;
  };

  static std::optional<FileStamp> stampOfPath(const std::string& path);
  static bool writtenRecently(const FileStamp& stamp);
  bool stillMatches(const std::string& path) const;
  void forget() { stamp_.reset(); }

  FileIo& io_;
  LineList list_;
  std::string path_;                // the file that the content matches
  std::optional<FileStamp> stamp_;  // its identity then; empty when none
};

}  // namespace sobesednik
