// Writing the RTF form of a Base file.
#pragma once

#include <string>
#include <vector>

namespace sobesednik {

// One RTF document in Windows-1251 in which each line is one paragraph, in
// order. Bytes from 0x80 up and below 0x20 are written as "\'hh", backslash
// and braces are escaped, so that readRtfLines() gives back exactly `lines`
// for any lines of bytes other than CR and LF.
std::string writeRtfLines(const std::vector<std::string>& lines);

}  // namespace sobesednik
