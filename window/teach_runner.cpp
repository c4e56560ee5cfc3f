#include "teach_runner.h"

#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include "base_file_error.h"
#include "clock_random.h"
#include "cp1251_text.h"
#include "teach_summary_text.h"

namespace sobesednik {
namespace {

constexpr int kProgressPollMs = 100;

QString joined(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text.append(QString::fromStdString(line));
  return text.join(QLatin1Char('\n'));
}

}  // namespace

TeachRunner::TeachRunner(QWidget* window, BaseFolder& folder)
    : QObject(window), m_window(window), m_folder(folder) {}

TeachRunner::~TeachRunner() {
  if (m_worker.joinable()) {
    m_cancel = true;
    m_worker.join();
  }
}

bool TeachRunner::start(const QString& path, QString* error) {
  if (running()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  m_text =
      readTeachText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (m_text.lines.empty()) {
    *error = QStringLiteral("В файле %1 нет строк для обучения").arg(path);
    return false;
  }

  m_cancel = false;
  m_done = 0;
  m_failure.clear();
  m_dialog = new QProgressDialog(QStringLiteral("Обучение из файла..."), QStringLiteral("Отмена"),
                                 0, static_cast<int>(m_text.lines.size()), m_window);
  m_dialog->setObjectName(QStringLiteral("TeachProgress"));
  m_dialog->setWindowTitle(m_window->windowTitle());
  m_dialog->setWindowModality(Qt::WindowModal);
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
    const auto start = std::chrono::steady_clock::now();
    try {
      BaseFolder folder(m_folder.location(), m_folder.env());
      ClockRandom random;
      m_summary = teach(
          folder, random, m_text.lines, [this](std::size_t done) { m_done = done; }, m_cancel);
    } catch (const BaseFileError& e) {
      m_failure = fromCp1251(e.what());
    } catch (const std::exception& e) {
      m_failure = QString::fromLocal8Bit(e.what());
    }
    m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QMetaObject::invokeMethod(this, &TeachRunner::finish, Qt::QueuedConnection);
  });
  return true;
}

void TeachRunner::updateProgress() {
  if (m_dialog) m_dialog->setValue(static_cast<int>(m_done.load()));
}

void TeachRunner::finish() {
  m_worker.join();
  m_poll->stop();
  m_poll->deleteLater();
  m_poll = nullptr;
  if (m_dialog) m_dialog->close();

  if (!m_failure.isEmpty()) {
    emit finished(kFailed,
                  m_failure + QStringLiteral(". Обучение не сохранено: файлы базы не изменены"), 0);
  } else if (m_summary.cancelled) {
    emit finished(kCancelled, QStringLiteral("Обучение отменено: файлы базы не изменены."), 0);
  } else {
    QString text = joined(teachSummaryLines(m_summary, m_text.refused.size(), m_seconds));
    for (std::size_t i = 0; i < m_text.refused.size() && i < 5; ++i)
      text += QLatin1Char('\n') + QString::fromStdString(refusedLineText(m_text.refused[i]));
    emit finished(kSaved, text, m_summary.learnedAfter);
  }
}

}  // namespace sobesednik
