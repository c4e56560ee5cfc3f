// «База фраз»: the phrase-base window of Form1, not modal, made of the
// system's own controls over the session's BaseEditor. A search field (the
// list follows as one types), a virtual list of the Base files' lines
// (file header rows, then line number, key, replies or line), the replies of
// the chosen key, a field of new text and the buttons that remove or replace
// a line or a reply or add a key line. What a change came to, or why it was
// refused, is told in the window's own status line.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base_editor.h"

namespace sobesednik::win32 {

// Tab, the arrows and Esc among the controls of a phrase-base window, for
// the message loop: true when `message` was one of them and was handled.
bool baseDialogMessage(MSG& message);

class BaseDialog {
 public:
  // The window over `editor` (which must outlive it) for `owner`. `changed`
  // is called after a Base file changed, `failed` with the message of a Base
  // file that failed (UTF-8), for the owner's error box.
  BaseDialog(HWND owner, BaseEditor& editor, std::function<void()> changed,
             std::function<void(const std::string&)> failed);
  // Destroys the window.
  ~BaseDialog();
  BaseDialog(const BaseDialog&) = delete;
  BaseDialog& operator=(const BaseDialog&) = delete;

  // Makes the window the first time (false when the system refuses it),
  // reads the Base files again with the current search and shows it on top
  // at `dpi` dots per inch.
  bool show(UINT dpi);
  // The window, or nullptr before the first show().
  HWND handle() const { return m_hwnd; }

 private:
  // Places the window over the middle of the main window.
  void centreOverOwner();
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void createControls();
  void applyDpi(UINT dpi);
  void layout();
  LRESULT notify(const NMHDR& header);
  void command(int id, int code);

  void reload();
  void search();
  // Shows the rows the editor lists now and how many lines they are.
  void showRows();
  void showChosenLine();
  void showChosenReply();
  // The chosen row and reply; -1 for none.
  int chosenRow() const;
  int chosenReply() const;
  void choose(int row);
  template <typename Change>
  void apply(Change&& change);
  void tell(const std::string& text);

  HWND m_owner;
  BaseEditor& m_editor;
  std::function<void()> m_changed;
  std::function<void(const std::string&)> m_failed;
  HWND m_hwnd = nullptr;
  HWND m_search = nullptr;
  HWND m_shown = nullptr;
  HWND m_table = nullptr;
  HWND m_repliesLabel = nullptr;
  HWND m_replies = nullptr;
  HWND m_textLabel = nullptr;
  HWND m_text = nullptr;
  HWND m_status = nullptr;
  HWND m_buttons[6] = {};
  HFONT m_font = nullptr;
  HFONT m_bold = nullptr;
  UINT m_dpi = 96;
  std::wstring m_cell;  // the text of the last cell asked for
};

}  // namespace sobesednik::win32
