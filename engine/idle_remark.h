// The idle remark: what the system says by itself after a silence.
#pragma once

#include <string>

#include "base_folder.h"
#include "line_list.h"
#include "random_source.h"
#include "reply_origin.h"

namespace sobesednik {

inline constexpr int kIdleThresholdMin = 40;
inline constexpr int kIdleThresholdMax = 60;

// The threshold of one idle tick: reseeds `random`, draws a whole number from
// 1 to 60 and repeats both while it is below 40, so each of 40 to 60 is
// equally likely when every reseed gives an independent draw.
int drawIdleThreshold(RandomSource& random);

// Loads Pause.Dat from `folder` into `pause` and draws a random line of it:
// the remark is the origin's line text (the empty text when it has none). Throws BaseFileError when
// it cannot be opened.
ReplyOrigin pickIdleRemark(BaseFolder& folder, LineList& pause, RandomSource& random);

}  // namespace sobesednik
