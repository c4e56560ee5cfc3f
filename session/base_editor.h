// BaseEditor: the phrase-base window's work, without a toolkit. It lists the
// Base files (the six and Name.Dat) through a BaseBrowser, searches them, and changes them as a
// person asks, each change checked by the rules of base_line_rules.h and
// saved by the reply engine under the folder's lock, the line found again by
// its text. After every change, and when the line turned out to be gone, it
// reads the files again, so what it lists is what they hold.
//
//   BaseEditor editor(engine);
//   editor.read();                          // once the window opens
//   editor.search("привет");
//   BaseEditor::Result r = editor.removeReply(row, 0);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base_browser.h"
#include "reply_engine.h"

namespace sobesednik {

class BaseEditor {
 public:
  // Works on the files and lists of `engine`, which must outlive it.
  explicit BaseEditor(ReplyEngine& engine) : engine_(engine) {}

  struct Result {
    bool changed = false;  // a Base file changed (the count of learned phrases may too)
    bool reread = false;   // the rows were read again: what the view shows is stale
    std::string notice;    // what was done, or why nothing was (UTF-8)
    std::string error;     // a Base file failed: show it in the error box; nothing changed
  };

  // Reads the Base files and lists them, the last search kept. Returns the
  // message of a failure (nothing is listed then), empty when they were read.
  std::string read();

  // Lets go of the lines read, for a window that is closed: nothing is
  // listed until the next read(), the last search kept.
  void release() { browser_.release(); }

  // Shows the lines that hold `utf8` (see BaseBrowser::search). Returns why
  // the text cannot be in the base (a character Windows-1251 lacks), or empty.
  std::string search(std::string_view utf8);

  const BaseBrowser& browser() const { return browser_; }

  // The key and the replies of the key line on row `row` (Windows-1251):
  // the pieces between ";" after the key delimiter, the empty one after the
  // last ";" left out. Empty for a row that is no key line.
  std::string_view key(std::size_t row) const;
  std::vector<std::string_view> replies(std::size_t row) const;

  // The changes. `row` is a row of browser(), `reply` an index into
  // replies(row), `utf8` what the person wrote. A refusal, a row that is no
  // line (or no key line, for a reply) and a line gone since it was read are
  // told in the notice; nothing changes then.
  Result removeLine(std::size_t row);
  Result removeReply(std::size_t row, std::size_t reply);
  Result replaceLine(std::size_t row, std::string_view utf8);
  Result replaceReply(std::size_t row, std::size_t reply, std::string_view utf8);
  // Adds the key line `utf8` («ключ^ответ;ответ;», the key folded to
  // capitals, a last ";" added) to the end of Words.Dat.
  // A key line added or written in place of a line of Words.Dat whose key
  // can never answer, since an earlier key is found in every phrase where it
  // is (key_order.h), is saved all the same; the notice then says so.
  Result addKey(std::string_view utf8);

 private:
  Result change(std::size_t row, const std::optional<std::string>& replacement,
                std::string_view done, bool keyLine = false);
  Result finish(const BaseEditOutcome& outcome, std::string_view file, std::string_view line,
                std::string_view done, bool keyLine = false);
  // Why the key line at `line` of Words.Dat, as read, can never answer;
  // empty when it can.
  std::string neverAnswers(std::size_t line) const;
  // The line on row `row`, when it is one.
  std::optional<BaseBrowser::Row> lineRow(std::size_t row) const;

  ReplyEngine& engine_;
  BaseBrowser browser_;
};

}  // namespace sobesednik
