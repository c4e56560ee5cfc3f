// Writing the RTF form of a Base file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// Receives consecutive pieces of a document; returns false to stop writing.
using RtfSink = std::function<bool(std::string_view piece)>;

// Writes one RTF document in Windows-1251 in which each line is one
// paragraph, in order, to `sink` in pieces of about a megabyte. Bytes from
// 0x80 up and below 0x20 are written as "\'hh", backslash and braces are
// escaped, and a space that follows a space comes after an empty group "{}"
// (so that LibreOffice does not double it). readRtfLines() gives back exactly
// `lines` for any lines of bytes other than CR and LF. Returns false when the
// sink stopped it.
bool writeRtfLines(const std::vector<std::string>& lines, const RtfSink& sink);

// The same document as one string.
std::string writeRtfLines(const std::vector<std::string>& lines);

}  // namespace sobesednik
