/*
 * Thin wrappers that expose the conversions of windows_text.h under the names the window code
 * uses, and read a control's whole text as UTF-8.
 */
#include "wide_text.h"

#include "windows_text.h"

namespace sobesednik::win32 {

std::wstring wide(std::string_view utf8) {
  return wideOf(utf8);
}

std::string utf8(std::wstring_view text) {
  return utf8Of(text);
}

std::string windowText(HWND control) {
  // The buffer is one longer than the text for the terminating null that GetWindowTextW writes.
  // The resize then cuts it to the count actually copied, which drops that null.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return utf8(text);
}

}  // namespace sobesednik::win32
