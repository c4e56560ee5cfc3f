// Text at the window's edge: the session's UTF-8 as the UTF-16 of the
// system's controls and back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace sobesednik::win32 {

// `utf8` as UTF-16; an invalid sequence becomes U+FFFD.
std::wstring wide(std::string_view utf8);
// `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8(std::wstring_view text);
// The whole text of the control `control`, as UTF-8.
std::string windowText(HWND control);

}  // namespace sobesednik::win32
