// A random pick from a loaded Base file.
#pragma once

#include <string>

#include "base_folder.h"
#include "line_list.h"
#include "random_source.h"

namespace sobesednik {

// Line r of `buffer` for one draw r from 0 to count - 1, line 0 included;
// the empty text when the buffer holds no lines (the draw is still taken,
// with n = 0).
std::string randomLine(const LineList& buffer, RandomSource& random);

}  // namespace sobesednik
