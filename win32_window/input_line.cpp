/*
 * Makes the input line as an EDIT control that starts read-only, with two subclasses on it: the
 * Windows-1251 one and lineProc. lineProc turns some keys into messages for the parent or into
 * actions on the transcript. It keeps the sibling handles in a Siblings object on the heap, passed
 * as subclass data and freed on WM_NCDESTROY.
 */
#include "input_line.h"

#include <commctrl.h>
#include <richedit.h>

#include "control_ids.h"
#include "cp1251_field.h"

namespace sobesednik::win32 {

namespace {

struct Siblings {
  HWND transcript;
  HWND sayButton;
};

bool keyDown(int key) {
  // The high bit of GetKeyState means the key was down when the message being handled was made.
  return (GetKeyState(key) & 0x8000) != 0;
}

bool plain() {
  return !keyDown(VK_CONTROL) && !keyDown(VK_SHIFT) && !keyDown(VK_MENU);
}

bool hasSelection(HWND line) {
  DWORD begin = 0;
  DWORD end = 0;
  SendMessageW(line, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
  return begin != end;
}

// The line's own keys, or false for the control's default.
bool handleKey(HWND line, WPARAM key, Siblings& siblings) {
  // Ctrl together with Alt, which is also what AltGr sends, does not count as Ctrl.
  const bool control = keyDown(VK_CONTROL) && !keyDown(VK_MENU);
  switch (key) {
    case VK_RETURN:
      // Enter says the phrase whatever the modifiers. The message is sent, not posted, so it is
      // handled before the next key.
      SendMessageW(GetParent(line), kSayMessage, 0, 0);
      return true;
    case VK_DELETE:
      // Del with a modifier, or while the say button is disabled, keeps its usual editing meaning.
      if (!plain() || !IsWindowEnabled(siblings.sayButton)) return false;
      SendMessageW(GetParent(line), kSayMessage, 0, 0);
      return true;
    case 'Z':
      // Typing in the line is undone first. Only when the control has nothing to undo does Ctrl+Z
      // forget the last lesson. Ctrl+Shift+Z stays the control's own.
      if (!control || keyDown(VK_SHIFT) || SendMessageW(line, EM_CANUNDO, 0, 0)) return false;
      SendMessageW(GetParent(line), kForgetMessage, 0, 0);
      return true;
    case 'C':
    case VK_INSERT:
      // With a selection in the line, copying stays the line's own.
      if (!control || keyDown(VK_SHIFT) || hasSelection(line)) return false;
      SendMessageW(siblings.transcript, WM_COPY, 0, 0);
      return true;
    case VK_PRIOR:
    case VK_NEXT:
      if (!plain()) return false;
      SendMessageW(siblings.transcript, WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK lineProc(HWND line, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR data) {
  auto& siblings = *reinterpret_cast<Siblings*>(data);
  switch (message) {
    case WM_KEYDOWN:
      if (handleKey(line, wParam, siblings)) return 0;
      break;
    case WM_CHAR:
      // Ctrl+Enter gives '\n' rather than '\r', so both are dropped.
      if (wParam == L'\r' || wParam == L'\n') return 0;  // Enter was taken at WM_KEYDOWN
      break;
    case WM_CONTEXTMENU: {
      // The context-menu key or Shift+F10 (the point is -1, -1) on a
      // selection in the transcript opens the transcript's menu there.
      CHARRANGE range{};
      SendMessageW(siblings.transcript, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
      // A right-click (a real point), or no selection in the transcript, falls through to the
      // line's own menu.
      if (lParam == -1 && range.cpMin != range.cpMax) {
        // wParam names the transcript, so the parent treats this as the transcript's menu, opened
        // at its selection.
        SendMessageW(GetParent(line), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(siblings.transcript),
                     -1);
        return 0;
      }
      break;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(line, lineProc, id);
      delete &siblings;
      break;
    default:
      break;
  }
  return DefSubclassProc(line, message, wParam, lParam);
}

}  // namespace

HWND createInputLine(HWND parent, int id, HWND transcript, HWND sayButton) {
  HWND line = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 0,
                              0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  // Subclasses run from the last one installed, so lineProc sees keys and characters before the
  // Windows-1251 check does.
  holdToCp1251(line);
  SetWindowSubclass(line, lineProc, 1,
                    reinterpret_cast<DWORD_PTR>(new Siblings{transcript, sayButton}));
  return line;
}

}  // namespace sobesednik::win32
