/*
 * Runs a teach from a file: start reads the file through the folder's environment and splits it,
 * hands the lines to a TeachJob, opens a progress dialog that disables the window, and runs the
 * job on m_worker. The worker and the window thread share m_cancel, m_progressPending and
 * m_outcome. The worker posts kTeachProgressMessage at most once until showProgress clears the
 * flag, and posts kTeachDoneMessage when run returns. finish must come after that message: it
 * joins the worker before reading m_outcome, closes the dialog and turns the outcome into a
 * message. The dialog's Cancel button and its close box only set m_cancel, which is handed to the
 * job's run; the dialog stays open until finish destroys it.
 */
#include "teach_run.h"

#include <commctrl.h>

#include "control_ids.h"
#include "dpi_scale.h"
#include "file_bytes.h"
#include "texts.h"
#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

// The progress dialog's own window class, and the ids of its label and its bar.
constexpr wchar_t kDialogClass[] = L"SobesednikTeachProgress";
constexpr int kProgressBar = 301;
constexpr int kProgressLabel = 302;

// Sizes at 96 dots per inch.
constexpr int kDialogWidth = 380;
constexpr int kDialogHeight = 150;

void registerDialogClass() {
  // A function-local static, so the class is registered once per process, the first time a dialog
  // is made, and the initialisation is thread-safe; a refused registration is not reported here.
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = TeachRun::dialogProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kDialogClass;
    return RegisterClassExW(&type) != 0;
  }();
  (void)registered;
}

}  // namespace

TeachRun::TeachRun(HWND window, BaseFolder& folder) : m_window(window), m_folder(folder) {}

// A teach still running when the object goes is cancelled and waited for, so the worker never
// outlives the members it reaches through this.
TeachRun::~TeachRun() {
  if (m_worker.joinable()) {
    m_cancel = true;
    m_worker.join();
  }
}

std::string TeachRun::start(const std::string& path, HFONT font, UINT dpi) {
  // While a teach runs, a second start does nothing and returns no message.
  if (running()) return {};
  std::unique_ptr<ReadableFile> file;
  FileBytes bytes;
  Status read = m_folder.env().newReadableFile(path, &file);
  // The file is read whole from offset 0; a failure to open or read it becomes the error text,
  // with the path and the status's message.
  if (read.ok()) read = bytes.readAll(*file, 0);
  if (!read.ok()) return text::teachFileUnreadable(path, read.message());
  m_text = readTeachText(bytes.view());
  if (m_text.lines.empty()) return text::teachFileEmpty(path);

  // Both flags are reset before the worker exists, so a cancel left from an earlier teach does not
  // stop this one.
  m_cancel = false;
  m_progressPending = false;
  // The lines are moved into the job; m_text keeps refused for the summary that finish builds.
  m_job = std::make_unique<TeachJob>(m_folder.location(), m_folder.env(), m_random,
                                     std::move(m_text.lines));
  createDialog(font, dpi);
  showProgress();
  m_worker = std::thread([this] {
    m_outcome = m_job->run(m_cancel, [this] {
      // exchange keeps at most one progress message pending: only the callback that finds the flag
      // false posts, and the flag stays set until showProgress clears it.
      if (!m_progressPending.exchange(true)) PostMessageW(m_window, kTeachProgressMessage, 0, 0);
    });
    PostMessageW(m_window, kTeachDoneMessage, 0, 0);
  });
  return {};
}

void TeachRun::createDialog(HFONT font, UINT dpi) {
  registerDialogClass();
  RECT owner{};
  GetWindowRect(m_window, &owner);
  const int width = scaled(kDialogWidth, dpi);
  const int height = scaled(kDialogHeight, dpi);
  m_dialog =
      CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, wide(text::applicationTitle()).c_str(),
                      WS_POPUP | WS_CAPTION | WS_VISIBLE, (owner.left + owner.right - width) / 2,
                      (owner.top + owner.bottom - height) / 2, width, height, m_window, nullptr,
                      GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(m_dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  RECT client{};
  GetClientRect(m_dialog, &client);
  const int margin = scaled(10, dpi);
  const int inner = client.right - 2 * margin;
  m_label = CreateWindowExW(0, L"STATIC", wide(text::teachProgressLabel()).c_str(),
                            WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, margin, margin, inner,
                            scaled(32, dpi), m_dialog,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressLabel)),
                            GetModuleHandleW(nullptr), nullptr);
  m_bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, margin,
                          margin + scaled(36, dpi), inner, scaled(18, dpi), m_dialog,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressBar)),
                          GetModuleHandleW(nullptr), nullptr);
  const int buttonWidth = scaled(88, dpi);
  HWND cancel = CreateWindowExW(
      0, L"BUTTON", wide(text::cancelButton()).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, client.right - margin - buttonWidth,
      client.bottom - margin - scaled(24, dpi), buttonWidth, scaled(24, dpi), m_dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), GetModuleHandleW(nullptr), nullptr);
  for (HWND control : {m_label, m_bar, cancel})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The bar runs from 0 to the job's total, and showProgress moves it to the count done.
  SendMessageW(m_bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_job->progress().total));
  // With the owner disabled, the dialog is the only window taking input until finish enables the
  // owner again.
  EnableWindow(m_window, FALSE);
  SetFocus(cancel);
}

void TeachRun::showProgress() {
  // The flag is cleared first, so progress made while the dialog updates posts a new message.
  m_progressPending = false;
  if (!m_job || m_dialog == nullptr) return;
  const TeachJob::Progress progress = m_job->progress();
  SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(progress.done), 0);
  const std::string label = std::string(text::teachProgressLabel()) + "\n" +
                            text::teachProgress(progress.done, progress.total,
                                                progress.linesPerSecond, progress.secondsLeft);
  SetWindowTextW(m_label, wide(label).c_str());
}

TeachRun::Finished TeachRun::finish() {
  Finished finished;
  // With no job there is nothing to end: the result is kFailed with an empty message.
  if (!m_job) return finished;
  // The join comes before m_outcome is read, because the worker writes it.
  m_worker.join();
  EnableWindow(m_window, TRUE);
  DestroyWindow(m_dialog);
  m_dialog = nullptr;
  m_job.reset();
  SetForegroundWindow(m_window);

  finished.kind = m_outcome.kind;
  switch (m_outcome.kind) {
    case TeachJob::Outcome::Kind::kFailed:
      finished.message = m_outcome.failure;
      break;
    case TeachJob::Outcome::Kind::kCancelled:
      finished.message = text::teachCancelled();
      break;
    case TeachJob::Outcome::Kind::kSaved:
      finished.message = teachSummaryMessage(m_outcome.summary, m_text.refused, m_outcome.seconds);
      finished.learned = m_outcome.summary.learnedAfter;
      finished.undo = m_outcome.undo;
      break;
  }
  return finished;
}

LRESULT CALLBACK TeachRun::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The run is null for messages sent while CreateWindowExW is still running, before createDialog
  // stores this; those messages go to DefWindowProcW.
  auto* run = reinterpret_cast<TeachRun*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL && run != nullptr) {
        run->m_cancel = true;
        // lParam is the button's handle; disabling it means the cancel can be asked only once.
        EnableWindow(reinterpret_cast<HWND>(lParam), FALSE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // WM_CLOSE is swallowed and only cancels; finish destroys the dialog once the worker has
      // ended.
      if (run != nullptr) run->m_cancel = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(dialog, message, wParam, lParam);
}

}  // namespace sobesednik::win32
