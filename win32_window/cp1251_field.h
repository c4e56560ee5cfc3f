// An EDIT control held to what Windows-1251 holds, as the input line and the
// phrase-base window's fields are: a character outside it, typed or pasted,
// is not inserted and is sent to the control's parent as kRefusedMessage
// (WPARAM: a const std::string* holding the character in UTF-8); a paste of
// several lines becomes one line. A read-only control is left alone.
#pragma once

#include <windows.h>

namespace sobesednik::win32 {

// Subclasses `edit`; the subclass goes with the control.
void holdToCp1251(HWND edit);

}  // namespace sobesednik::win32
