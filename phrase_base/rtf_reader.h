// Reading the RTF form of a Base file: the paragraphs of the document's plain
// text become the lines, as Windows-1251 bytes.
//
// The reader takes what rich-text controls and word processors write for plain
// paragraphs: "\'hh" in the code page of the document ("\ansicpg") or of the
// current font ("\fcharset", "\cpg"), "\uN" with "\ucN" and its fallback
// characters, "\par", "\line", the control words that stand for characters,
// and it skips destinations that carry no text (font table, colour table,
// style sheet, information, pictures, "\*" groups, "\bin" data). A damaged
// document never fails: whatever text can be read from it is returned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// True when `data` is an RTF document, that is, begins with "{\rtf".
bool isRtf(std::string_view data);

// The lines of the RTF document `rtf`: each paragraph mark ends a line, and
// the text after the last one, if not empty, is a last line.
// Example: "{\\rtf1 \\'cf\\'f0\\'e8\\par x}" -> {"\xCF\xF0\xE8", "x"}.
std::vector<std::string> readRtfLines(std::string_view rtf);

}  // namespace sobesednik
