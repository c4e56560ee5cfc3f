#include "error_box.h"

#include <QMessageBox>

#include "qt_text.h"
#include "texts.h"

namespace sobesednik {

QString applicationTitle() {
  return qtText(text::applicationTitle());
}

ErrorBox::ErrorBox(QWidget* window, std::function<void()> onClosed)
    : QObject(window), m_window(window), m_onClosed(std::move(onClosed)) {}

bool ErrorBox::show(const QString& message) {
  if (m_open) return false;
  m_open = true;
  auto* box = new QMessageBox(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok,
                              m_window);
  box->setObjectName(QStringLiteral("ErrorBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QDialog::finished, this, [this] {
    m_open = false;
    if (m_onClosed) m_onClosed();
  });
  // Window-modal and non-blocking: the handler that failed returns at once,
  // and no other handler ever runs inside a nested event loop of the box.
  box->open();
  return true;
}

}  // namespace sobesednik
