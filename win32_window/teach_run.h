// A teach from a file, as the window runs it: the file read and split
// (teach_text.h), a TeachJob on a worker thread of its own, and a progress
// dialog with a Cancel button over the window, which is disabled meanwhile.
//
// The worker posts kTeachProgressMessage to the window as lines are taught
// (one at a time is pending) and kTeachDoneMessage at the end; the window
// then calls showProgress() and finish().
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "base_folder.h"
#include "clock_random.h"
#include "teach_job.h"
#include "teach_text.h"

namespace sobesednik::win32 {

class TeachRun {
 public:
  // Teaches into `folder` (which must outlive this object) for `window`.
  TeachRun(HWND window, BaseFolder& folder);
  // Cancels a running teach and waits for its thread.
  ~TeachRun();

  // Starts teaching the file `path` (UTF-8). Returns the message to show in
  // the error box when the file cannot be read or holds no line; empty when
  // the teach started.
  std::string start(const std::string& path, HFONT font, UINT dpi);
  bool running() const { return m_job != nullptr; }

  // Puts the job's progress in the dialog.
  void showProgress();

  struct Finished {
    TeachJob::Outcome::Kind kind = TeachJob::Outcome::Kind::kFailed;
    std::string message;    // the summary, the cancel or the failure (UTF-8)
    long long learned = 0;  // kSaved: the count of learned phrases
    // kSaved: what takes the teach back; null when no file changed.
    std::shared_ptr<const TeachUndo> undo;
  };
  // Ends the teach after kTeachDoneMessage: joins the thread, closes the
  // dialog and enables the window again.
  Finished finish();

  // The dialog's window procedure (a class registered once per process).
  static LRESULT CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void createDialog(HFONT font, UINT dpi);

  HWND m_window;
  BaseFolder& m_folder;
  ClockRandom m_random;
  TeachText m_text;
  std::unique_ptr<TeachJob> m_job;
  TeachJob::Outcome m_outcome;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_progressPending{false};
  std::thread m_worker;
  HWND m_dialog = nullptr;
  HWND m_label = nullptr;
  HWND m_bar = nullptr;
};

}  // namespace sobesednik::win32
