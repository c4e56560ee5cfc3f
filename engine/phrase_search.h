// Finding a text in the phrase base, and forgetting it: for a person who
// looks for what the program learned, in the terminal (--find, --forget)
// and the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base_folder.h"
#include "base_lists.h"

namespace sobesednik {

// One place where a text stands in the phrase base.
struct Occurrence {
  enum class Part { kKey, kReply, kLine };
  std::string_view file;  // the Base file (base_names.h)
  std::size_t line = 0;   // its line, counted from 0
  Part part = Part::kLine;
  std::string text;  // the key, the reply or the whole line (Windows-1251)
  std::string key;   // for a reply: the key of its line
};

// Every place in the six files where `text` (Windows-1251, not empty)
// stands, letters compared as searchFold folds them (any case, Ё as Е): the
// keys and each reply of Words.Dat from line 1 on, and the lines of the other
// five files; a line of W1.Dat or W2.Dat also where its shown form
// (normalizePhrase) holds `text`. Loads the files into `lists`; the caller holds the folder's
// lock. Throws BaseFileError when a file cannot be read.
std::vector<Occurrence> findInBase(BaseFolder& folder, BaseLists& lists, std::string_view text);

// Removes every reply of Words.Dat that equals `text` or `phrase` (the text
// as a say command stores it as a reply), and every line of W1.Dat and
// W2.Dat that equals `text` (as it is filed) or whose shown form
// (normalizePhrase) does (as the transcript shows it); keys stay, also with
// no replies left. Returns what was removed. Saves each changed file once; the
// caller holds the folder's lock and defers the saves, so that all change
// together. Throws BaseFileError.
std::vector<Occurrence> forgetText(BaseFolder& folder, BaseLists& lists, std::string_view text,
                                   std::string_view phrase);

}  // namespace sobesednik
