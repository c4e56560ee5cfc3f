#include "status_notice.h"

#include <QLabel>
#include <QTimer>

#include "qt_text.h"
#include "texts.h"

namespace sobesednik {

QString refusedCharacterNotice(const QString& character) {
  return qtText(text::refusedCharacter(utf8Text(character)));
}

StatusNotice::StatusNotice(QLabel* panel, std::chrono::milliseconds duration)
    : QObject(panel), m_panel(panel), m_timer(new QTimer(this)) {
  m_timer->setObjectName(panel->objectName() + QStringLiteral("Notice"));
  m_timer->setSingleShot(true);
  m_timer->setInterval(duration);
  connect(m_timer, &QTimer::timeout, this, &StatusNotice::restore);
}

void StatusNotice::show(const QString& message) {
  // The panel's own text is kept unless it is still showing the last notice.
  if (!isShown()) m_saved = m_panel->text();
  m_message = message;
  m_panel->setText(message);
  m_timer->start();
}

bool StatusNotice::isShown() const {
  return m_timer->isActive() && m_panel->text() == m_message;
}

void StatusNotice::restore() {
  // Text that someone else put in the panel meanwhile stays.
  if (m_panel->text() == m_message) m_panel->setText(m_saved);
}

}  // namespace sobesednik
