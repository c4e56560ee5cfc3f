// What every window of the program does alike at a screen's scaling: sizes
// given at 96 dots per inch scaled, the message font at a scaling, and the
// place the system suggests when a window moves to another scaling.
#pragma once

#include <windows.h>

namespace sobesednik::win32 {

// `pixels` at 96 dots per inch, at `dpi`.
int scaled(int pixels, UINT dpi);

// The system's message font (MS Shell Dlg 2 when it cannot be asked) at the
// program's size of 11 pixels at 96 dots per inch, scaled to `dpi`.
LOGFONTW messageFont(UINT dpi);

// WM_DPICHANGED: moves `hwnd` to the rectangle its `lParam` suggests.
void takeSuggestedPlace(HWND hwnd, LPARAM lParam);

}  // namespace sobesednik::win32
