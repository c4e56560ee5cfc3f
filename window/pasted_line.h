// What a paste brings into the one-line input: text copied from elsewhere
// often ends in a line break or spans several lines, and the input line holds
// exactly one line.
#pragma once

#include <QString>

namespace sobesednik {

// `pasted` as one line: line breaks at its start and end are dropped, and each
// run of line breaks inside it, with the spaces and tabs around the run,
// becomes a single space. Everything else stays as it is. Line breaks are CR,
// LF, VT, FF, NEL and the Unicode line and paragraph separators.
// Example: pastedLine(u"Привет,\r\n  мир\n") == u"Привет, мир".
QString pastedLine(const QString& pasted);

}  // namespace sobesednik
