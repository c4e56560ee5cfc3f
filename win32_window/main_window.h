// Form1, the one window of Sobesednik on Windows, made of the system's own
// controls, and its event handlers.
//
// The window is a view of the session (session.h): it draws what the session
// returns and hands it what the user types. The user types a phrase into
// Edit1 (input_line.h) and presses Enter, Del or the button SpeedButton1;
// SpeedButton1Click gives the line to the session, shows the phrase in black
// and its reply in red in RichEdit1 (transcript.h) and empties the line.
// The window is painted before anything is read; then Timer3Timer loads the
// phrase base on a thread of its own while the window shows that it loads
// and takes no command, Timer1Timer enables the button as the
// session's gating says, Timer2Timer lets the session make an idle remark.
// An error that ends a handler is reported in one message box at a time.
// Characters that Edit1 refuses are named in panel 1 for a few seconds.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base_dialog.h"
#include "base_folder.h"
#include "clock_random.h"
#include "session.h"
#include "teach_run.h"
#include "transcript.h"

namespace sobesednik::win32 {

class MainWindow {
 public:
  // Registers the window class; false when the system refuses it.
  static bool registerClass(HINSTANCE instance);

  // Builds the window over `folder`, which must outlive it, centred on the
  // screen at 569 × 408 at 96 dots per inch (scaled to the screen's), and
  // shows it with `show`; the loading text is painted, then the base is
  // loaded. Returns nullptr when the system cannot make the window.
  static MainWindow* create(HINSTANCE instance, BaseFolder& folder, int show);

  HWND handle() const { return m_hwnd; }
  // Says where the phrase base is, for a base outside the current folder:
  // `notice` (UTF-8, as text::baseFolderNotice gives it) becomes the status
  // bar's tooltip.
  void showBaseFolder(const std::string& notice);
  // The keyboard accelerators of the menu (Ctrl+Q), for the message loop.
  HACCEL accelerators() const { return m_accelerators; }

 private:
  MainWindow(HWND hwnd, BaseFolder& folder);
  // Waits for a load that still runs.
  ~MainWindow();
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  // Layout (main_window_layout.cpp).
  void createMenu();
  void createControls();
  void applyDpi(UINT dpi);
  void layout();
  void placeOnDesktop();

  // Handlers.
  void N2Click();
  void N4Click();
  void N5Click();
  void N7Click();
  // «База фраз…»: opens the phrase-base window, made the first time.
  void N8Click();
  void SpeedButton1Click();
  void Timer1Timer();
  void Timer2Timer();
  // The startup load (with the creation's load the first time) on a thread
  // of its own; finishLoad shows its outcome once it has ended.
  void Timer3Timer();
  void finishLoad();
  bool loading() const { return m_loader.joinable(); }
  void command(int id);
  // The reply menu of the transcript at `screen`, or from the keyboard (at
  // -1, -1) on the line where its selection starts.
  void contextMenu(POINT screen);
  void finishTeach();

  void showError(const std::string& message);
  void showInformation(const std::string& message);
  void showNotice(const std::string& message);
  void showLoadState();
  void setPanel(int panel, const std::string& text);

  HWND m_hwnd;
  HWND m_edit = nullptr;
  HWND m_button = nullptr;
  HWND m_status = nullptr;
  HWND m_tooltip = nullptr;
  HMENU m_menu = nullptr;
  HACCEL m_accelerators = nullptr;
  HFONT m_font = nullptr;
  UINT m_dpi = 96;
  std::unique_ptr<Transcript> m_transcript;

  ClockRandom m_random;
  Session m_session;
  TeachRun m_teach;
  bool m_boxOpen = false;
  bool m_created = false;  // the creation's load has run
  std::thread m_loader;
  std::optional<std::string> m_createError;
  Session::Startup m_startup;
  int m_contextLine = -1;
  std::string m_panel1;  // panel 1's own text, shown again after a notice
  bool m_noticeShown = false;
  // Declared after the session, so that it goes first.
  std::unique_ptr<BaseDialog> m_baseDialog;
};

}  // namespace sobesednik::win32
