// Where the window goes on the screen: centred in the area that the desktop
// leaves to windows, never partly outside it.
#pragma once

#include <QRect>
#include <QSize>

namespace sobesednik {

// The outer rectangle (frame included) of a window that wants `outer` on a
// screen whose available area is `available`: each side as wanted, or the
// available length where the wanted one does not fit, centred in `available`,
// so that no part of it lies outside.
// Example: placedOuterRect({569, 408}, {0, 0, 640, 376}) == {35, 0, 569, 376}.
QRect placedOuterRect(QSize outer, const QRect& available);

}  // namespace sobesednik
