// The form's window procedure and handlers: each reads the input, calls the
// session and shows what it returns.
#include "main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include "control_ids.h"
#include "dpi_scale.h"
#include "texts.h"
#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// A 1 ms timer ticks as soon as no paint is pending, so the load begins right after the first
// paint.
constexpr UINT kStartupTickMs = 1;
// How often a startup load that failed is tried again.
constexpr UINT kStartupRetryMs = 1000;
constexpr UINT kIdleTickMs = 1000;

}  // namespace

bool MainWindow::registerClass(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = windowProc;
  type.hInstance = instance;
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SOBESEDNIK));
  type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_SOBESEDNIK),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The system colour index plus one stands for that colour's brush.
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kWindowClass;
  return RegisterClassExW(&type) != 0;
}

MainWindow::MainWindow(HWND hwnd, BaseFolder& folder)
    : m_hwnd(hwnd), m_session(folder, m_random, kViewLockWait), m_teach(hwnd, folder) {}

MainWindow::~MainWindow() {
  if (m_loader.joinable()) m_loader.join();
}

MainWindow* MainWindow::create(HINSTANCE instance, BaseFolder& folder, int show) {
  HWND hwnd = CreateWindowExW(0, kWindowClass, wide(text::caption()).c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              569, 408, nullptr, nullptr, instance, &folder);
  if (hwnd == nullptr) return nullptr;
  // The object already exists, because WM_NCCREATE ran inside CreateWindowExW.
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  window->placeOnDesktop();
  ShowWindow(hwnd, show);
  // The window goes on the screen at once, showing that it loads; reading
  // the phrase base, which takes seconds for a large one, waits until it is
  // painted: a timer's tick comes only once nothing is left to paint.
  UpdateWindow(hwnd);
  SetTimer(hwnd, kTimer3Startup, kStartupTickMs, nullptr);
  return window;
}

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the create parameters and comes before WM_CREATE, which needs the object.
  if (message == WM_NCCREATE) {
    auto* folder =
        static_cast<BaseFolder*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(new MainWindow(hwnd, *folder)));
  }
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, get the default handling.
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The pointer is cleared first, so a message sent during the delete finds no object.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete window;
    // Destroying the main window ends the message loop in wWinMain.
    PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return window->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Controls are made before applyDpi sizes them and before the load state and the say button
    // are shown.
    case WM_CREATE:
      createMenu();
      createControls();
      applyDpi(GetDpiForWindow(m_hwnd));
      SetTimer(m_hwnd, kTimer2Idle, kIdleTickMs, nullptr);
      showLoadState();
      Timer1Timer();
      return 0;
    case WM_SIZE:
      // The status bar sizes itself to its parent when passed WM_SIZE.
      SendMessageW(m_status, WM_SIZE, 0, 0);
      layout();
      return 0;
    case WM_DPICHANGED: {
      // HIWORD holds the new vertical dpi, which equals the horizontal one.
      applyDpi(HIWORD(wParam));
      takeSuggestedPlace(m_hwnd, lParam);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(m_edit);
      return 0;
    case WM_COMMAND:
      // A nonzero lParam marks a control's notification. Only Edit1's EN_CHANGE rechecks the say
      // button; menu items and accelerators come with lParam 0 and reach command().
      if (lParam != 0 && LOWORD(wParam) == kEdit1 && HIWORD(wParam) == EN_CHANGE) {
        Timer1Timer();
        return 0;
      }
      command(LOWORD(wParam));
      return 0;
    case WM_CONTEXTMENU:
      // Only the transcript's menu is opened; a WM_CONTEXTMENU from any other window is swallowed.
      if (reinterpret_cast<HWND>(wParam) == m_transcript->handle())
        contextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_INITMENUPOPUP: {
      // The items for the last reply are enabled while there is one.
      const bool replied = m_session.lastReply().has_value();
      EnableMenuItem(m_menu, kWhyLastReply, replied ? MF_ENABLED : MF_GRAYED);
      EnableMenuItem(m_menu, kNeverAgainLastReply,
                     replied && !m_teach.running() ? MF_ENABLED : MF_GRAYED);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimer2Idle) Timer2Timer();
      if (wParam == kTimer3Startup) Timer3Timer();
      if (wParam == kNoticeTimer) {
        // The notice shows once: its timer is killed and panel 1 gets back the saved m_panel1.
        KillTimer(m_hwnd, kNoticeTimer);
        m_noticeShown = false;
        setPanel(1, m_panel1);
      }
      return 0;
    case kSayMessage:
      // A kSayMessage (Enter or Del in the line) does nothing while the button is disabled.
      if (IsWindowEnabled(m_button)) SpeedButton1Click();
      return 0;
    case kForgetMessage:
      N7Click();
      return 0;
    case kRefusedMessage:
      // The string lives only while the message is sent, so it is converted here at once.
      showNotice(text::refusedCharacter(*reinterpret_cast<const std::string*>(wParam)));
      return 0;
    case kTeachProgressMessage:
      m_teach.showProgress();
      return 0;
    case kTeachDoneMessage:
      finishTeach();
      return 0;
    case kLoadDoneMessage:
      finishLoad();
      return 0;
    case WM_CLOSE:
      // Closing is refused while a teach or the load runs. N4Click posts WM_CLOSE, so it meets the
      // same rule.
      if (m_teach.running() || loading()) return 0;
      DestroyWindow(m_hwnd);
      return 0;
    case WM_DESTROY:
      // The phrase-base window goes while its owner still exists.
      m_baseDialog.reset();
      if (m_font != nullptr) DeleteObject(m_font);
      return 0;
    default:
      return DefWindowProcW(m_hwnd, message, wParam, lParam);
  }
}

void MainWindow::command(int id) {
  switch (id) {
    case kN2NewDialogue:
      N2Click();
      break;
    case kN4Exit:
      N4Click();
      break;
    case kN5Teach:
      N5Click();
      break;
    case kN7ForgetLesson:
      N7Click();
      break;
    case kN8BaseWindow:
      N8Click();
      break;
    case kSpeedButton1:
      SpeedButton1Click();
      break;
    case kWhyLastReply:
    case kNeverAgainLastReply:
      // The last reply's line is put in m_contextLine, and the action runs as if it had been
      // chosen from the transcript's menu. Without a reply nothing happens.
      if (const std::optional<std::size_t> line = m_session.lastReply()) {
        m_contextLine = static_cast<int>(*line);
        command(id == kWhyLastReply ? kWhyReply : kNeverAgain);
      }
      break;
    case kWhyReply:
      // m_contextLine is -1 when the last menu request found no line.
      if (m_contextLine >= 0 && !loading())
        showInformation(m_session.whyReply(static_cast<std::size_t>(m_contextLine)));
      break;
    case kNeverAgain: {
      if (m_contextLine < 0 || m_teach.running() || m_boxOpen || loading()) break;
      const Session::Removed removed =
          m_session.neverAgain(static_cast<std::size_t>(m_contextLine));
      if (!removed.error.empty())
        showError(removed.error);
      else if (!removed.notice.empty())
        showNotice(removed.notice);
      break;
    }
    default:
      break;
  }
}

void MainWindow::showBaseFolder(const std::string& notice) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the status bar's handle, so the whole bar is the tool; TTF_SUBCLASS
  // lets the tooltip watch the mouse over it itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = m_hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(m_status);
  std::wstring text = wide(notice);
  tool.lpszText = text.data();
  SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::showError(const std::string& message) {
  // Callers pass error strings that may be empty, as SpeedButton1Click and Timer2Timer do.
  // m_boxOpen keeps a second box from opening, since the modal loop keeps the timers running.
  if (message.empty() || m_boxOpen) return;
  m_boxOpen = true;
  MessageBoxW(m_hwnd, wide(message).c_str(), wide(text::applicationTitle()).c_str(),
              MB_OK | MB_ICONERROR);
  m_boxOpen = false;
  // The timer handlers skip their work while a box is open, so the say button is rechecked here.
  Timer1Timer();
}

void MainWindow::showInformation(const std::string& message) {
  if (m_boxOpen) return;
  m_boxOpen = true;
  MessageBoxW(m_hwnd, wide(message).c_str(), wide(text::applicationTitle()).c_str(),
              MB_OK | MB_ICONINFORMATION);
  m_boxOpen = false;
  Timer1Timer();
}

void MainWindow::setPanel(int panel, const std::string& text) {
  SendMessageW(m_status, SB_SETTEXTW, static_cast<WPARAM>(panel),
               reinterpret_cast<LPARAM>(wide(text).c_str()));
}

void MainWindow::showNotice(const std::string& message) {
  m_noticeShown = true;
  setPanel(1, message);
  // Calling SetTimer again with the same id restarts it, so each new notice gets the full time.
  SetTimer(m_hwnd, kNoticeTimer, static_cast<UINT>(kNoticeDuration.count()), nullptr);
}

void MainWindow::showLoadState() {
  setPanel(0, std::string(m_session.loadState()));
  m_panel1 = m_session.learnedText();
  // During a notice the count waits in m_panel1 and is put back when the notice timer fires.
  if (!m_noticeShown) setPanel(1, m_panel1);
  // The line stays read-only until the session allows input.
  SendMessageW(m_edit, EM_SETREADONLY, !m_session.inputEditable(), 0);
}

void MainWindow::N2Click() {
  if (loading()) return;
  m_session.newDialogue();
  m_transcript->clear();
  SetWindowTextW(m_edit, L"");
}

void MainWindow::N4Click() {
  PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

void MainWindow::N5Click() {
  if (m_teach.running() || m_boxOpen || loading()) return;
  // 32768 characters is the longest path the wide file functions take.
  wchar_t path[32768] = L"";
  std::wstring filter = wide(text::teachFileFilter());
  // «Текстовые файлы (*.txt);;Все файлы (*)» as the system's pairs of
  // description and pattern.
  std::wstring pairs;
  // With "A (*.txt);;B (*)": the first item gives "A (*.txt)", its pattern begins after '(' at
  // position 2, and its length is 9-2-2=5, giving "*.txt". The next item "B (*)" gives "*". An
  // item with no '(' gets "*".
  for (std::size_t start = 0; start <= filter.size();) {
    std::size_t end = filter.find(L";;", start);
    if (end == std::wstring::npos) end = filter.size();
    const std::wstring item = filter.substr(start, end - start);
    const std::size_t open = item.rfind(L'(');
    pairs += item + L'\0' +
             (open == std::wstring::npos ? L"*" : item.substr(open + 1, item.size() - open - 2)) +
             L'\0';
    start = end + 2;
  }
  // The second null after the last pair ends the list.
  pairs += L'\0';
  const std::wstring title = wide(text::teachDialogTitle());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hwnd;
  dialog.lpstrFilter = pairs.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = static_cast<DWORD>(std::size(path));
  dialog.lpstrTitle = title.c_str();
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
  // The timer handlers stand still while the file dialog runs its own loop.
  m_boxOpen = true;
  const bool chosen = GetOpenFileNameW(&dialog);
  m_boxOpen = false;
  if (!chosen) {
    // A cancel only refreshes the say button.
    Timer1Timer();
    return;
  }
  const std::string error = m_teach.start(utf8(path), m_font, m_dpi);
  if (!error.empty()) {
    showError(error);
    return;
  }
  // The teach writes the files the phrase-base window changes.
  if (m_baseDialog && m_baseDialog->handle() != nullptr)
    EnableWindow(m_baseDialog->handle(), FALSE);
  m_session.teachStarted();
  showLoadState();
  // The menu items are greyed, and N5Click, N7Click and N8Click also check running() themselves.
  EnableMenuItem(m_menu, kN5Teach, MF_GRAYED);
  EnableMenuItem(m_menu, kN7ForgetLesson, MF_GRAYED);
  EnableMenuItem(m_menu, kN8BaseWindow, MF_GRAYED);
  Timer1Timer();
}

void MainWindow::finishTeach() {
  const TeachRun::Finished finished = m_teach.finish();
  // Only a saved teach hands the learned count and its undo to the session; a failed or stopped
  // one hands nothing.
  const bool saved = finished.kind == TeachJob::Outcome::Kind::kSaved;
  m_session.teachEnded(saved ? std::optional<long long>(finished.learned) : std::nullopt,
                       saved ? finished.undo : nullptr);
  showLoadState();
  EnableMenuItem(m_menu, kN5Teach, MF_ENABLED);
  EnableMenuItem(m_menu, kN7ForgetLesson, MF_ENABLED);
  EnableMenuItem(m_menu, kN8BaseWindow, MF_ENABLED);
  if (m_baseDialog && m_baseDialog->handle() != nullptr) EnableWindow(m_baseDialog->handle(), TRUE);
  Timer1Timer();
  // The result box comes after the menu, the base window and the input are restored.
  if (finished.kind == TeachJob::Outcome::Kind::kFailed)
    showError(finished.message);
  else
    showInformation(finished.message);
}

void MainWindow::N7Click() {
  if (m_teach.running() || m_boxOpen || loading()) return;
  const Session::Forgot forgot = m_session.forgetLastLesson();
  if (!forgot.error.empty()) {
    showError(forgot.error);
    return;
  }
  // When the lesson was said in this dialogue, the transcript is cut back from that line.
  if (forgot.takenBackFrom) m_transcript->takeBack(*forgot.takenBackFrom);
  // The count first, so that it comes back once the notice has been read:
  // a lesson or a teach taken back changes it.
  m_panel1 = m_session.learnedText();
  showNotice(forgot.notice);
}

void MainWindow::N8Click() {
  if (m_teach.running() || m_boxOpen || loading()) return;
  // The phrase-base window is made once and reused until WM_DESTROY.
  if (!m_baseDialog)
    m_baseDialog = std::make_unique<BaseDialog>(
        m_hwnd, m_session.baseEditor(),
        [this] {
          // After a Base file changed, the session is told and the learned count is refreshed,
          // unless a notice covers panel 1.
          m_session.baseChanged();
          m_panel1 = m_session.learnedText();
          if (!m_noticeShown) setPanel(1, m_panel1);
        },
        [this](const std::string& message) { showError(message); });
  // A window the system refuses is reported with the window's title as the message.
  if (!m_baseDialog->show(m_dpi)) showError(std::string(text::baseWindowTitle()));
}

void MainWindow::contextMenu(POINT screen) {
  if (loading()) return;
  POINT client = screen;
  // A menu asked for from the keyboard comes as -1, -1. The line and the point come from the
  // transcript's selection, and the point is turned into screen coordinates.
  if (screen.x == -1 && screen.y == -1) {
    m_contextLine = m_transcript->selectedLine(&client);
    screen = client;
    ClientToScreen(m_transcript->handle(), &screen);
  } else {
    ScreenToClient(m_transcript->handle(), &client);
    m_contextLine = m_transcript->lineAt(client);
  }
  // Only reply lines get the menu.
  if (m_contextLine < 0 || !m_session.isReply(static_cast<std::size_t>(m_contextLine))) return;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kWhyReply, wide(text::whyReplyItem()).c_str());
  AppendMenuW(menu, MF_STRING | (m_teach.running() ? MF_GRAYED : 0), kNeverAgain,
              wide(text::neverAgainItem()).c_str());
  // The chosen item comes back as WM_COMMAND and is handled by command() with m_contextLine.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hwnd, nullptr);
  DestroyMenu(menu);
}

void MainWindow::SpeedButton1Click() {
  if (m_boxOpen || loading()) return;
  const Session::Said said = m_session.say(windowText(m_edit));
  if (!said.refusal.empty()) showNotice(said.refusal);
  // showError returns at once when the error is empty.
  showError(said.error);
  // The phrase and the reply reach the transcript only when the session says they are shown.
  if (!said.shown) return;
  m_transcript->append(said.phrase, Speaker::kUser);
  m_transcript->append(said.reply, Speaker::kSystem);
  SetWindowTextW(m_edit, L"");
  // With the undo buffer emptied, the next Ctrl+Z in the line forgets the lesson instead of
  // bringing back the said text.
  SendMessageW(m_edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

void MainWindow::Timer1Timer() {
  if (m_boxOpen || loading()) return;
  EnableWindow(m_button, m_session.sayEnabled(GetWindowTextLengthW(m_edit) > 0));
  // Focus is taken only when this window is active, so the phrase-base window keeps its own.
  if (GetActiveWindow() == m_hwnd) SetFocus(m_edit);
}

void MainWindow::Timer2Timer() {
  if (m_boxOpen || loading()) return;
  const Session::Idle idle = m_session.idleTick();
  showError(idle.error);
  if (idle.remark) m_transcript->append(*idle.remark, Speaker::kSystem);
}

void MainWindow::Timer3Timer() {
  // A loader that is still joinable has not yet been joined by finishLoad, so no second load
  // starts.
  if (m_boxOpen || m_loader.joinable()) return;
  KillTimer(m_hwnd, kTimer3Startup);
  // The loads run off the window's thread, which meanwhile paints the window
  // and its loading text and takes no command (loading()).
  m_loader = std::thread([this] {
    // create() runs only until it has once been tried; a retry runs startup() alone.
    if (!m_created) m_createError = m_session.create();
    m_startup = m_session.startup();
    // The results are written before the post and read in finishLoad after join(), so both threads
    // never touch them at once.
    PostMessageW(m_hwnd, kLoadDoneMessage, 0, 0);
  });
}

void MainWindow::finishLoad() {
  m_loader.join();
  if (!m_created) {
    m_created = true;
    // The create error is shown once, after the first load.
    showError(m_createError.value_or(""));
  }
  if (!m_startup.loaded) {
    // The input stays locked; the load is tried again once a second and its
    // failure was told the first time.
    showError(m_startup.error.value_or(m_startup.notice.value_or("")));
    // The timer restarts the load each second, and Timer3Timer kills it when the next try begins.
    SetTimer(m_hwnd, kTimer3Startup, kStartupRetryMs, nullptr);
    return;
  }
  if (m_startup.notice) showInformation(*m_startup.notice);
  showLoadState();
  Timer1Timer();
}

}  // namespace sobesednik::win32
