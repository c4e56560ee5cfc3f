#include "dialog_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

#include "window_placement.h"

namespace sobesednik {

DialogFit::DialogFit(QWidget* window) : QObject(window), m_window(window) {
  qApp->installEventFilter(this);
}

void DialogFit::fit(QWidget* dialog) {
  const QScreen* screen = dialog->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect frame = dialog->frameGeometry();
  if (available.contains(frame)) return;
  // The frame's share of the outer size, kept as the window manager draws it.
  const QSize margins = frame.size() - dialog->geometry().size();
  const QRect outer = placedOuterRect(frame.size(), available);
  const QSize inner = (outer.size() - margins).expandedTo(QSize(1, 1));
  dialog->setMinimumSize(dialog->minimumSize().boundedTo(inner));
  dialog->resize(inner);
  dialog->move(outer.topLeft());
}

bool DialogFit::belongsToWindow(const QWidget* dialog) const {
  for (const QWidget* above = dialog->parentWidget(); above != nullptr;
       above = above->parentWidget())
    if (above == m_window) return true;
  return false;
}

bool DialogFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && dialog->isWindow() && belongsToWindow(dialog)) fit(dialog);
  }
  return false;
}

}  // namespace sobesednik
