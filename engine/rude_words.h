// The rude-word list: the words that make a phrase rude, in capitals, as
// Windows-1251 bytes.
#pragma once

#include <span>
#include <string_view>

namespace sobesednik {

// The 45 lines of the list. Line 0 is empty and takes no part; lines 1 to 44
// are the words, each matched whole by the keyword scan, so "ХЕР " (line 37)
// counts its trailing space. Fixed for the whole run.
std::span<const std::string_view> rudeWordList();

}  // namespace sobesednik
