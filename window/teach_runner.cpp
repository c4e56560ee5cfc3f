/*
 * Runs a teach job on a worker thread while the window's thread shows its progress. start() reads
 * and parses the file, builds the job and a window-modal progress dialog, and starts a timer that
 * copies the job's done count into the dialog. It then launches the worker, which runs the job
 * with the shared cancel flag and queues finish() back onto this object's thread. finish() joins
 * the worker, tears down the timer and dialog, and emits finished() with the outcome.
 */
#include "teach_runner.h"

#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include "error_box.h"
#include "qt_text.h"
#include "texts.h"

namespace sobesednik {
namespace {

constexpr int kProgressPollMs = 100;

}  // namespace

TeachRunner::TeachRunner(QWidget* window, BaseFolder& folder)
    : QObject(window), m_window(window), m_folder(folder) {}

TeachRunner::~TeachRunner() {
  // joinable() stays true until finish() joins, so a teach whose finish() is still queued is also
  // waited for here.
  if (m_worker.joinable()) {
    m_cancel = true;
    m_worker.join();
  }
}

bool TeachRunner::start(const QString& path, QString* error) {
  if (running()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = qtText(text::teachFileUnreadable(utf8Text(path), utf8Text(file.errorString())));
    return false;
  }
  const QByteArray bytes = file.readAll();
  m_text =
      readTeachText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (m_text.lines.empty()) {
    *error = qtText(text::teachFileEmpty(utf8Text(path)));
    return false;
  }

  m_cancel = false;
  // The lines move into the job; m_text keeps the refused lines for the summary that finish()
  // builds.
  m_job = std::make_unique<TeachJob>(m_folder.location(), m_folder.env(), m_random,
                                     std::move(m_text.lines));
  m_dialog = new QProgressDialog(qtText(text::teachProgressLabel()), qtText(text::cancelButton()),
                                 0, static_cast<int>(m_job->progress().total), m_window);
  m_dialog->setObjectName(QStringLiteral("TeachProgress"));
  m_dialog->setWindowTitle(applicationTitle());
  m_dialog->setWindowModality(Qt::WindowModal);
  // Without these two settings, the dialog would close or reset itself on reaching its maximum,
  // before finish() has run.
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  m_dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_dialog, &QProgressDialog::canceled, this, [this] { cancel(); });
  m_dialog->show();

  m_poll = new QTimer(this);
  m_poll->setInterval(kProgressPollMs);
  connect(m_poll, &QTimer::timeout, this, &TeachRunner::updateProgress);
  m_poll->start();

  m_worker = std::thread([this] {
    m_outcome = m_job->run(m_cancel);
    QMetaObject::invokeMethod(this, &TeachRunner::finish, Qt::QueuedConnection);
  });
  return true;
}

void TeachRunner::updateProgress() {
  if (m_dialog) m_dialog->setValue(static_cast<int>(m_job->progress().done));
}

void TeachRunner::finish() {
  // The join comes before m_outcome is read, so the worker's write to it is complete and visible
  // here.
  m_worker.join();
  m_poll->stop();
  m_poll->deleteLater();
  m_poll = nullptr;
  if (m_dialog) m_dialog->close();

  switch (m_outcome.kind) {
    case TeachJob::Outcome::Kind::kFailed:
      emit finished(kFailed, qtText(m_outcome.failure), 0);
      return;
    case TeachJob::Outcome::Kind::kCancelled:
      emit finished(kCancelled, qtText(text::teachCancelled()), 0);
      return;
    case TeachJob::Outcome::Kind::kSaved:
      break;
  }
  emit finished(kSaved,
                qtText(teachSummaryMessage(m_outcome.summary, m_text.refused, m_outcome.seconds)),
                m_outcome.summary.learnedAfter);
}

}  // namespace sobesednik
