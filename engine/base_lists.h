// The line lists of the reply engine: one for each Base file, so that a list
// only ever holds its own file and a load of an unchanged file reads nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base_names.h"
#include "key_index.h"
#include "line_list.h"

namespace sobesednik {

struct BaseLists {
  LineList words;              // Words.Dat
  KeyIndex wordsIndex{words};  // its key lines, followed through the learning stage's changes
  LineList w1;                 // W1.Dat
  LineList w2;                 // W2.Dat
  LineList povtor;             // Povtor.Dat
  LineList x;                  // X.Dat
  LineList pause;              // Pause.Dat
  LineList name;               // Name.Dat, the user's name (may be missing)

  // The list of the memory file `name`: kW1Dat or kW2Dat.
  LineList& memory(std::string_view name) { return name == kW1Dat ? w1 : w2; }

  // The list of the Base file `name` (base_names.h).
  LineList& of(std::string_view name) {
    if (name == kWordsDat) return words;
    if (name == kW1Dat || name == kW2Dat) return memory(name);
    if (name == kPovtorDat) return povtor;
    if (name == kXDat) return x;
    if (name == kNameDat) return this->name;
    return pause;
  }
  // Whether the Base file `name` must keep a line: the remark files, from
  // which a stage always draws one.
  static bool keepsALine(std::string_view name) {
    return name == kPovtorDat || name == kXDat || name == kPauseDat;
  }

  // Line `i` of the Base file `name` removed, or put in place of by `text`:
  // for Words.Dat through its key index, which follows the change.
  void removeLine(std::string_view name, std::size_t i) {
    if (name == kWordsDat) {
      wordsIndex.remove(i);
    } else {
      of(name).remove(i);
    }
  }
  void replaceLine(std::string_view name, std::size_t i, std::string text) {
    if (name == kWordsDat) {
      wordsIndex.replace(i, std::move(text));
    } else {
      of(name).replace(i, std::move(text));
    }
  }

  const LineList& of(std::string_view name) const {
    if (name == kWordsDat) return words;
    if (name == kW1Dat) return w1;
    if (name == kW2Dat) return w2;
    if (name == kPovtorDat) return povtor;
    if (name == kXDat) return x;
    if (name == kNameDat) return this->name;
    return pause;
  }
};

}  // namespace sobesednik
