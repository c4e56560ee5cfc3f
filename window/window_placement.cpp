#include "window_placement.h"

namespace sobesednik {

QRect placedOuterRect(QSize outer, const QRect& available) {
  // A size bounded by the area's, centred, always lies inside it.
  const QSize size = outer.boundedTo(available.size()).expandedTo(QSize(0, 0));
  return QRect(QPoint(available.x() + (available.width() - size.width()) / 2,
                      available.y() + (available.height() - size.height()) / 2),
               size);
}

}  // namespace sobesednik
