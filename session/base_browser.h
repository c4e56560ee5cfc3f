// BaseBrowser: what the phrase-base window lists, without a toolkit. It
// keeps a copy of the Base files' lines, taken from the engine's lists
// (so a say command meanwhile changes nothing it shows), and a copy folded
// for a search (search_fold.h: any case, Ё as Е), to search in.
//
// Its rows are grouped by file: a file's header row, then its lines (of
// Words.Dat from line 1 on, line 0 being the header line). With no search
// every line is a row, and a row is found by arithmetic, not kept; a search
// keeps the numbers of the lines that hold the text.
//
//   BaseBrowser browser;
//   browser.reset(engine.readBase());
//   browser.search(cp1251Query);             // empty: every line
//   for (std::size_t i = 0; i < browser.rowCount(); ++i) browser.row(i);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base_lists.h"

namespace sobesednik {

class BaseBrowser {
 public:
  static constexpr std::size_t kFiles = 7;
  // The six files and Name.Dat, in the order the rows show them.
  static const std::array<std::string_view, kFiles>& files();

  struct Row {
    std::size_t file = 0;     // index into files()
    bool header = false;      // the file's header row
    std::size_t line = 0;     // not a header: the line's number in its file, from 0
    std::string_view text;    // not a header: the line (Windows-1251)
    std::size_t matches = 0;  // a header: how many lines of the file are shown
  };

  // Takes a copy of the lines of the seven files in `lists` and searches again
  // for the text of the last search.
  void reset(const BaseLists& lists);

  // Lets go of the copy of the files: nothing is listed until the next
  // reset(), which searches again for the text of the last search.
  void release();

  // Shows the lines that hold `query` (Windows-1251) anywhere, letters
  // compared as searchFold folds them, and the lines of W1.Dat and W2.Dat
  // whose shown form (normalizePhrase) holds it; an empty query shows every
  // line.
  void search(std::string_view query);
  const std::string& query() const { return query_; }

  // Rows: a header row for each file (with a search, only for a file where
  // it found something), each followed by its lines shown.
  std::size_t rowCount() const { return rowCount_; }
  // Row `i` (< rowCount()); the text stays valid until the next reset().
  Row row(std::size_t i) const;
  // The row of line `line` of file `file`, when it is shown.
  std::optional<std::size_t> rowOf(std::size_t file, std::size_t line) const;

  // The lines of file `file` (index into files()) as read, shown or not:
  // their count, and line `line` (< lineCount(file)).
  std::size_t lineCount(std::size_t file) const { return files_[file].lineCount(); }
  std::string_view line(std::size_t file, std::size_t line) const;

  // The lines shown, header rows left out.
  std::size_t lineCount() const { return rowCount_ - headers_; }

 private:
  struct File {
    std::string text;                    // every line, each ended by "\n"
    std::string folded;                  // the same, searchFold-ed
    std::vector<std::size_t> starts{0};  // where each line begins, and the end
    std::size_t first = 0;               // the first line shown (1 for Words.Dat)
    bool searched = false;               // `found` holds the lines shown
    std::vector<std::uint32_t> found;
    std::size_t shown() const { return searched ? found.size() : lineCount() - first; }
    std::size_t lineCount() const { return starts.size() - 1; }
  };
  void searchFile(File& file, const std::string& folded, bool inputs);
  static void addShownForms(File& file, const std::string& folded);
  void countRows();

  std::array<File, kFiles> files_;
  std::array<std::size_t, kFiles> firstRow_{};  // the header row of each file; npos: none
  std::string query_;
  std::size_t rowCount_ = 0;
  std::size_t headers_ = 0;
};

}  // namespace sobesednik
