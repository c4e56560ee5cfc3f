// A random pick from a loaded Base file.
#pragma once

#include <string>

#include "base_folder.h"
#include "line_list.h"
#include "random_source.h"
#include "reply_origin.h"

namespace sobesednik {

// Line r of `buffer` for one draw r from 0 to count - 1, line 0 included,
// told as the origin of a reply of `source` from the Base file `file`: the
// line drawn and its text, which is the reply. For a buffer without lines
// the draw is still taken (with n = 0), and the reply is the empty text
// from no line.
ReplyOrigin drawLine(ReplySource source, std::string_view file, const LineList& buffer,
                     RandomSource& random);

}  // namespace sobesednik
