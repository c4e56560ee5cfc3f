// Work that must wait until a window is on the screen: the window is painted
// first, so that the user sees it at once, and slow work runs after that.
#pragma once

#include <functional>

class QWidget;

namespace sobesednik {

// Runs `work` once, from the event loop, after `window` has been painted for
// the first time and the frame has been handed to the window system. Nothing
// runs if the window is destroyed before that, or is never shown.
void runAfterFirstPaint(QWidget* window, std::function<void()> work);

}  // namespace sobesednik
