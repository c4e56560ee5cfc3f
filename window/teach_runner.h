// Teaching from a file in the window: the session's teach job runs off the
// window's thread, on a Base folder object of its own at the same place,
// while a progress dialog shows the lines done and offers to cancel.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "base_folder.h"
#include "clock_random.h"
#include "teach_job.h"
#include "teach_text.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace sobesednik {

class TeachRunner : public QObject {
  Q_OBJECT

 public:
  // The teach works on the Base folder at `folder`'s place, through its Env;
  // `folder` and `window` must outlive the runner.
  enum Outcome { kSaved, kCancelled, kFailed };

  TeachRunner(QWidget* window, BaseFolder& folder);
  // Cancels a teach that runs and waits for it: nothing is saved.
  ~TeachRunner() override;

  // Starts teaching the UTF-8 text of the file `path`. Returns false, with
  // the reason in `error`, when the file cannot be read or holds no line to
  // teach; nothing starts then.
  bool start(const QString& path, QString* error);

  bool running() const { return m_worker.joinable(); }

  // Stops the teach after its current line; the Base files stay as they were.
  void cancel() { m_cancel = true; }
  // What takes back the last teach that saved; null when it changed nothing.
  std::shared_ptr<const TeachUndo> undo() const { return m_outcome.undo; }

 signals:
  // The teach has ended: kSaved, with its summary in `message` and the new
  // count of learned phrases in `learned`; kCancelled or kFailed, with what
  // happened in `message` (without a final full stop for kFailed), and no
  // Base file changed.
  void finished(int outcome, const QString& message, qlonglong learned);

 private:
  void updateProgress();
  void finish();

  QWidget* m_window;
  BaseFolder& m_folder;
  QPointer<QProgressDialog> m_dialog;
  QTimer* m_poll = nullptr;
  std::thread m_worker;
  std::atomic<bool> m_cancel{false};

  // The teach, and what the worker hands back.
  ClockRandom m_random;
  TeachText m_text;
  std::unique_ptr<TeachJob> m_job;
  TeachJob::Outcome m_outcome;
};

}  // namespace sobesednik
