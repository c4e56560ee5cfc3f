// The form's menu, controls, font and place on the desktop, all measured at
// 96 dots per inch and scaled to the dots per inch of the window's screen,
// again whenever the window moves to a screen of other dots per inch.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "control_ids.h"
#include "dpi_scale.h"
#include "input_line.h"
#include "main_window.h"
#include "texts.h"
#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

// At 96 dots per inch.
constexpr SIZE kOuterSize{569, 408};
// The strip between the transcript and the status bar that holds Edit1 and SpeedButton1; layout
// puts the edit 5 and the button 4 below its top, at 96 dots per inch.
constexpr int kInputRowHeight = 30;
constexpr int kEditHeight = 21;
constexpr SIZE kButtonSize{89, 22};
// The least width of status panel 0; layout widens it when the loading text plus 12 is wider in
// the font in use.
constexpr int kPanel0Width = 150;

// Turns a UTF-8 item text into the menu's wide text and puts any shortcut after a tab, which the
// menu shows right-aligned; the text only names the key, and the binding comes from the
// accelerator table.
std::wstring menuText(std::string_view item, const wchar_t* shortcut = nullptr) {
  std::wstring text = wide(item);
  if (shortcut != nullptr) text += std::wstring(L"\t") + shortcut;
  return text;
}

}  // namespace

void MainWindow::createMenu() {
  HMENU system = CreatePopupMenu();
  AppendMenuW(system, MF_STRING, kN2NewDialogue, menuText(text::newDialogueItem()).c_str());
  AppendMenuW(system, MF_STRING, kN5Teach, menuText(text::teachItem()).c_str());
  // The separator that carries the Del shortcut of the say command.
  AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(system, MF_STRING, kN4Exit, menuText(text::exitItem(), L"Ctrl+Q").c_str());
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, kN7ForgetLesson,
              menuText(text::forgetLessonItem(), L"Ctrl+Z").c_str());
  AppendMenuW(edit, MF_STRING, kWhyLastReply, menuText(text::whyLastReplyItem()).c_str());
  AppendMenuW(edit, MF_STRING, kNeverAgainLastReply,
              menuText(text::neverAgainLastReplyItem()).c_str());
  AppendMenuW(edit, MF_STRING, kN8BaseWindow, menuText(text::baseWindowItem()).c_str());
  m_menu = CreateMenu();
  // MF_POPUP takes the submenu's handle in place of a command id; once SetMenu puts the bar on the
  // window, the system destroys the bar and its submenus with the window.
  AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(system),
              menuText(text::systemMenu()).c_str());
  AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(edit),
              menuText(text::editMenu()).c_str());
  SetMenu(m_hwnd, m_menu);

  // Only Ctrl+Q is bound here, to the exit command; the message loop translates it through
  // accelerators().
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'Q', static_cast<WORD>(kN4Exit)}};
  m_accelerators = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void MainWindow::createControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The transcript is made first and the button before the input line, because createInputLine is
  // given both handles.
  m_transcript = std::make_unique<Transcript>(m_hwnd, kRichEdit1);
  m_button = CreateWindowExW(0, L"BUTTON", wide(text::sayButton()).c_str(),
                             WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, 0, 0, 0, 0, m_hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSpeedButton1)), instance,
                             nullptr);
  m_edit = createInputLine(m_hwnd, kEdit1, m_transcript->handle(), m_button);
  m_status = CreateWindowExW(
      0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, m_hwnd,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBar1)), instance, nullptr);
  m_tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              m_hwnd, nullptr, instance, nullptr);
  // «Enter или Del» over the say button.
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the button's handle, and TTF_SUBCLASS lets the tooltip watch the
  // button's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = m_hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(m_button);
  std::wstring tip = wide(text::sayButtonTip());
  tool.lpszText = tip.data();
  SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::applyDpi(UINT dpi) {
  // A dpi of 0 is taken as 96. The new font is set on every control before the old one is deleted,
  // so no control is ever left holding a deleted font.
  m_dpi = dpi == 0 ? 96 : dpi;
  HFONT old = m_font;
  LOGFONTW face = messageFont(m_dpi);
  m_font = CreateFontIndirectW(&face);
  for (HWND control : {m_transcript->handle(), m_edit, m_button, m_status})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  if (old != nullptr) DeleteObject(old);
  // An empty WM_SIZE makes the status bar fit its height to the new font; layout then reads that
  // height from the bar's window rectangle.
  SendMessageW(m_status, WM_SIZE, 0, 0);
  layout();
}

void MainWindow::layout() {
  // Until createControls has made the status bar there is nothing to place.
  if (m_status == nullptr) return;
  RECT client{};
  GetClientRect(m_hwnd, &client);
  RECT bar{};
  GetWindowRect(m_status, &bar);
  const int barHeight = bar.bottom - bar.top;

  // Panel 0 is wide enough for the loading text in the font in use.
  HDC dc = GetDC(m_status);
  HGDIOBJ before = SelectObject(dc, m_font);
  const std::wstring loading = wide(text::loading());
  SIZE extent{};
  GetTextExtentPoint32W(dc, loading.c_str(), static_cast<int>(loading.size()), &extent);
  SelectObject(dc, before);
  ReleaseDC(m_status, dc);
  // The -1 stretches panel 1 to the right edge. At 96 dots per inch, a loading text 170 wide gives
  // panel 0 a width of max(150, 182) = 182.
  int parts[] = {std::max<int>(scaled(kPanel0Width, m_dpi), extent.cx + scaled(12, m_dpi)), -1};
  SendMessageW(m_status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

  const int rowHeight = scaled(kInputRowHeight, m_dpi);
  // Rows are placed upward from the status bar: with a client height of 350 and a bar of 22 at 96
  // dots per inch, the input row starts at 298, and the transcript runs from 5 and is 289 high,
  // leaving 4 above the row.
  const int rowTop = client.bottom - barHeight - rowHeight;
  const int buttonWidth = scaled(kButtonSize.cx, m_dpi);
  const int right = client.right - scaled(3, m_dpi);
  HDWP moves = BeginDeferWindowPos(3);
  moves = DeferWindowPos(moves, m_transcript->handle(), nullptr, scaled(3, m_dpi), scaled(5, m_dpi),
                         client.right - scaled(7, m_dpi), std::max(0, rowTop - scaled(9, m_dpi)),
                         SWP_NOZORDER);
  // At 96 dots per inch and a client width of 553, right is 550, the button spans 461 to 550 and
  // the edit 3 to 457, 4 short of the button; std::max keeps the heights and widths from going
  // negative on a very small window.
  moves = DeferWindowPos(moves, m_edit, nullptr, scaled(3, m_dpi), rowTop + scaled(5, m_dpi),
                         std::max(0, right - buttonWidth - scaled(7, m_dpi)),
                         scaled(kEditHeight, m_dpi), SWP_NOZORDER);
  moves = DeferWindowPos(moves, m_button, nullptr, right - buttonWidth, rowTop + scaled(4, m_dpi),
                         buttonWidth, scaled(kButtonSize.cy, m_dpi), SWP_NOZORDER);
  EndDeferWindowPos(moves);
}

void MainWindow::placeOnDesktop() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The work area excludes the taskbar. It is taken from the screen that holds most of the window,
  // or from the primary screen when the window is on none.
  GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  // Where the screen's work area is smaller, the window takes its length.
  const int width = std::min<int>(scaled(kOuterSize.cx, m_dpi), areaWidth);
  const int height = std::min<int>(scaled(kOuterSize.cy, m_dpi), areaHeight);
  // The window is centred in the work area: at 96 dots per inch, a 569 × 408 window in a 1920 ×
  // 1040 area goes to 675, 316 from the area's corner.
  SetWindowPos(m_hwnd, nullptr, area.left + (areaWidth - width) / 2,
               area.top + (areaHeight - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace sobesednik::win32
