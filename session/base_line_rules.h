// What a person may write into the phrase base by hand, so that every line
// reads back as it was meant: a key line of Words.Dat «KEY^reply;reply;», a
// reply of it, or a line of another Base file. Each check takes Windows-1251
// bytes and gives why the text cannot stand there (UTF-8, in Russian), or
// nothing when it can.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

// A key line: a key of one or more characters without ";", not of spaces
// alone, with at most one space at either end (which stands for a word
// boundary), ended by the first "^" after its first character; then
// replies, each followed by ";".
// Example: refuseKeyLine("ДА^Ага;") is empty; refuseKeyLine("ДА^;") is not.
std::optional<std::string> refuseKeyLine(std::string_view line);

// One reply: one or more characters, no ";" (which ends a reply), no space
// at either end.
std::optional<std::string> refuseReply(std::string_view reply);

// A line of the Base file `file` (base_names.h): a key line for Words.Dat,
// any line but an empty one for the others.
std::optional<std::string> refuseLine(std::string_view file, std::string_view line);

// A key line as a person may write it: the key folded to capitals, as the
// keyword scan compares keys, and a ";" added after the last reply when it
// lacks one. A line without a key delimiter is given back as it is.
// Example: keyLineAsStored("да^ага") == "ДА^ага;".
std::string keyLineAsStored(std::string_view line);

}  // namespace sobesednik
