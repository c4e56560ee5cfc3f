/*
 * Wraps a read-only rich edit control that holds the dialogue one paragraph per line, and keeps
 * m_lineStarts, the character index at which each line's text begins. append() is the only place
 * that adds to m_lineStarts. lineAt() and selectedLine() map a character position back to a line
 * by scanning those starts from the end. takeBack() greys text from one recorded start to the end
 * of the control. clear() must empty the control and the starts together, or the recorded indices
 * would point into text that is gone.
 */
#include "transcript.h"

#include <richedit.h>

#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

constexpr COLORREF kUserColour = RGB(0, 0, 0);
constexpr COLORREF kSystemColour = RGB(255, 0, 0);
constexpr COLORREF kTakenBackColour = RGB(150, 150, 150);

}  // namespace

bool Transcript::loadLibrary() {
  return LoadLibraryW(L"Msftedit.dll") != nullptr;
}

Transcript::Transcript(HWND parent, int id)
    : m_handle(CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                   ES_AUTOVSCROLL | ES_NOHIDESEL,
                               0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr)) {
  // The background takes the system's button-face colour, so the read-only transcript looks like
  // part of the window and not like an input field.
  SendMessageW(m_handle, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNFACE)));
  // A zero event mask means the control sends its parent no change or selection notifications.
  SendMessageW(m_handle, EM_SETEVENTMASK, 0, 0);
}

LONG Transcript::length() const {
  // The length is counted as precise UTF-16 characters (code page 1200). That is the same unit
  // EM_EXSETSEL and EM_CHARFROMPOS use, so the result can serve directly as the position after the
  // last character.
  GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200};
  return static_cast<LONG>(
      SendMessageW(m_handle, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0));
}

void Transcript::colourRange(LONG begin, LONG end, COLORREF colour) {
  CHARRANGE range{begin, end};
  SendMessageW(m_handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;
  SendMessageW(m_handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void Transcript::append(std::string_view line, Speaker speaker) {
  // The first line gets no separator. A later line is prefixed with '\r', the rich edit's
  // paragraph break, so every line after the first starts one character past the old length.
  const bool first = m_lineStarts.empty();
  const LONG start = length();
  std::wstring text = wide(line);
  if (!first) text.insert(text.begin(), L'\r');
  CHARRANGE end{start, start};
  // The selection is collapsed at the end, so the format set next applies to the insertion point
  // and EM_REPLACESEL inserts there without replacing anything.
  SendMessageW(m_handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = speaker == Speaker::kUser ? kUserColour : kSystemColour;
  SendMessageW(m_handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageW(m_handle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  // The '\r' is skipped when the start is recorded. For example, after "Hi" at 0 the length is 2,
  // and the next line "Yo" goes in as "\rYo" at 2, so 3 is recorded as its start.
  m_lineStarts.push_back(first ? start : start + 1);
  // The colour of the inserted text is set once more, for a control that
  // took the format of the text before it.
  colourRange(m_lineStarts.back(), length(),
              speaker == Speaker::kUser ? kUserColour : kSystemColour);
  // The caret is moved to the end, leaving no text selected, and the view is scrolled to the last
  // line.
  CHARRANGE caret{length(), length()};
  SendMessageW(m_handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  SendMessageW(m_handle, WM_VSCROLL, SB_BOTTOM, 0);
}

void Transcript::takeBack(std::size_t first) {
  // An index at or past the number of lines does nothing.
  if (first >= m_lineStarts.size()) return;
  // Everything from that line's start to the end turns grey, so every later line is greyed with
  // it.
  colourRange(m_lineStarts[first], length(), kTakenBackColour);
  // The selection left by colourRange is collapsed. With ES_NOHIDESEL it would otherwise stay
  // highlighted even without focus.
  CHARRANGE caret{length(), length()};
  SendMessageW(m_handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
}

void Transcript::clear() {
  SetWindowTextW(m_handle, L"");
  // With no starts recorded, the next append() counts as the first line and adds no leading '\r'.
  m_lineStarts.clear();
}

int Transcript::lineAt(POINT point) const {
  POINTL where{point.x, point.y};
  const auto at = static_cast<LONG>(
      SendMessageW(m_handle, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&where)));
  for (std::size_t line = m_lineStarts.size(); line-- > 0;)
    if (at >= m_lineStarts[line]) return static_cast<int>(line);
  // This is reached when no line has been appended.
  return -1;
}

int Transcript::selectedLine(POINT* at) const {
  CHARRANGE range{};
  SendMessageW(m_handle, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  // With an empty selection, -1 is returned and `at` is left untouched.
  if (range.cpMin == range.cpMax) return -1;
  POINTL corner{};
  // The rich edit form of EM_POSFROMCHAR fills the POINTL passed in wParam with the top-left of
  // the character at lParam.
  SendMessageW(m_handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&corner), range.cpMin);
  if (at != nullptr) {
    TEXTMETRICW metrics{};
    // The control's font is selected into its DC to read the line height, so the returned point
    // lies one text line below the selection's first character. The old object is restored before
    // the DC is released.
    HDC dc = GetDC(m_handle);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_handle, dc);
    *at = {corner.x, corner.y + metrics.tmHeight};
  }
  // The same backward scan as lineAt(), applied to the selection's first character.
  for (std::size_t line = m_lineStarts.size(); line-- > 0;)
    if (range.cpMin >= m_lineStarts[line]) return static_cast<int>(line);
  return -1;
}

bool Transcript::hasSelection() const {
  CHARRANGE range{};
  SendMessageW(m_handle, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMin != range.cpMax;
}

void Transcript::copy() const {
  // WM_COPY puts the control's current selection on the clipboard.
  SendMessageW(m_handle, WM_COPY, 0, 0);
}

}  // namespace sobesednik::win32
