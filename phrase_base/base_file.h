// The content of a Base file: plain text or RTF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// The lines of a Base file's content: RTF when it begins with "{\rtf",
// plain text otherwise. No line holds a CR or an LF. Throws std::bad_alloc.
std::vector<std::string> decodeBaseFile(std::string_view content);

}  // namespace sobesednik
