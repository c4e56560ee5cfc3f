/*
 * Draws the idle tick threshold and the idle remark, each through the RandomSource the caller
 * supplies.
 */
#include "idle_remark.h"

#include "base_names.h"
#include "random_line.h"

namespace sobesednik {

int drawIdleThreshold(RandomSource& random) {
  int threshold = 0;
  do {
    random.reseed();
    // below(60) + 1 spans 1 to 60; a draw of 25 is rejected and drawn again, while 40 is kept.
    threshold = static_cast<int>(random.below(kIdleThresholdMax)) + 1;
  } while (threshold < kIdleThresholdMin);
  return threshold;
}

ReplyOrigin pickIdleRemark(BaseFolder& folder, LineList& pause, RandomSource& random) {
  folder.load(kPauseDat, pause);
  return drawLine(ReplySource::kIdle, kPauseDat, pause, random);
}

}  // namespace sobesednik
