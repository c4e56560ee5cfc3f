/*
 * Wraps an EDIT control so that each typed character and each paste is checked against
 * Windows-1251 before the control gets it. fieldProc gets its own FieldState per control through
 * the subclass data. WM_CHAR goes through refusedChar, which keeps a high surrogate between two
 * messages. WM_PASTE goes through paste, which flattens the clipboard's Unicode text with
 * pastedLine and inserts it only if every character passes. The state is freed at WM_NCDESTROY.
 */
#include "cp1251_field.h"

#include <commctrl.h>

#include <optional>
#include <string>

#include "control_ids.h"
#include "cp1251.h"
#include "pasted_text.h"
#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

// The first half of a character typed as two UTF-16 units.
struct FieldState {
  // Set by the WM_CHAR of a high surrogate and read by the WM_CHAR of the low one that follows; 0
  // when none waits.
  wchar_t highSurrogate = 0;
};

bool readOnly(HWND edit) {
  return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

bool hasSelection(HWND edit) {
  DWORD begin = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
  return begin != end;
}

void refuse(HWND edit, const std::string& character) {
  // Sent rather than posted, because the parent reads `character` through the pointer and it lives
  // only until this call returns.
  SendMessageW(GetParent(edit), kRefusedMessage, reinterpret_cast<WPARAM>(&character), 0);
}

std::wstring clipboardText(HWND owner) {
  std::wstring text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copied before GlobalUnlock, since the memory stays the clipboard's.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A typed character: true when it is refused (and told).
bool refusedChar(HWND edit, wchar_t unit, FieldState& state) {
  // The first half alone is not inserted; the pair is judged when its second half comes.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    state.highSurrogate = unit;
    return true;
  }
  std::wstring character(1, unit);
  // A low surrogate ends a character above U+FFFF, which a one-byte code page cannot hold, so the
  // pair is refused as one character: U+1F600 comes as D83D then DE00 and is told as one UTF-8
  // character.
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    character.insert(character.begin(), state.highSurrogate);
    state.highSurrogate = 0;
    refuse(edit, utf8(character));
    return true;
  }
  state.highSurrogate = 0;
  // Backspace (0x08), Ctrl+letter codes and 0x7F reach the control unchecked.
  if (unit < 0x20 || unit == 0x7F) return false;  // the control's own keys
  if (unicodeToCp1251(unit)) return false;
  refuse(edit, utf8(character));
  return true;
}

void paste(HWND edit) {
  const std::string text = pastedLine(utf8(clipboardText(edit)));
  // One refused character refuses the whole paste, and nothing of it is inserted.
  if (const std::optional<std::string> refused = firstCharacterNotInCp1251(text)) {
    refuse(edit, *refused);
    return;
  }
  // An empty paste over a selection still replaces the selection with nothing, as a paste would.
  if (text.empty() && !hasSelection(edit)) return;
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

LRESULT CALLBACK fieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR data) {
  auto& state = *reinterpret_cast<FieldState*>(data);
  switch (message) {
    case WM_CHAR:
      if (!readOnly(edit) && refusedChar(edit, static_cast<wchar_t>(wParam), state)) return 0;
      break;
    case WM_PASTE:
      if (!readOnly(edit)) paste(edit);
      // Returns 0 for every paste, so the control's own paste never runs.
      return 0;
    case WM_NCDESTROY:
      // The subclass is removed before its state is freed, so no later message reads freed memory.
      RemoveWindowSubclass(edit, fieldProc, id);
      delete &state;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void holdToCp1251(HWND edit) {
  SetWindowSubclass(edit, fieldProc, 0, reinterpret_cast<DWORD_PTR>(new FieldState));
}

}  // namespace sobesednik::win32
