// Edit1, the input line: a single-line EDIT control that takes only the
// characters Windows-1251 holds, pastes text as one line and hands the
// window's keys to the window.
//
// Keys: Enter and keypad Enter, and Del while the say button is enabled,
// send kSayMessage to the parent, so the phrase is said before the next key
// is read; Ctrl+Z with nothing of the line's own to undo sends
// kForgetMessage; Ctrl+C and Ctrl+Insert with nothing selected in
// the line copy the transcript's selection; Page Up and Page Down scroll the
// transcript. A refused character, typed or pasted, is sent to the parent as
// kRefusedMessage and is not inserted. The context-menu key or Shift+F10,
// while the transcript holds a selection, sends the parent the transcript's
// WM_CONTEXTMENU from the keyboard (at -1, -1) instead of the line's menu.
#pragma once

#include <windows.h>

namespace sobesednik::win32 {

// Creates the line as child `id` of `parent`, next to the transcript
// `transcript` and the say button `sayButton` (siblings, which must live as
// long as the line). Returns its handle; it is destroyed with its parent.
HWND createInputLine(HWND parent, int id, HWND transcript, HWND sayButton);

}  // namespace sobesednik::win32
