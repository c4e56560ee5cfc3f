// What a paste brings into the one-line input of a front end: text copied
// from elsewhere often ends in a line break or spans several lines, and the
// input line holds exactly one line.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// `pasted` (UTF-8) as one line: line breaks at its start and end are
// dropped, and each run of line breaks inside it, with the spaces and tabs
// around the run, becomes a single space. Everything else stays as it is,
// invalid bytes included. Line breaks are CR, LF, VT, FF, NEL and the Unicode
// line and paragraph separators. Never throws but std::bad_alloc.
// Example: pastedLine("Привет,\r\n  мир\n") == "Привет, мир".
std::string pastedLine(std::string_view pasted);

}  // namespace sobesednik
