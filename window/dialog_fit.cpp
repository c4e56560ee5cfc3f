#include "dialog_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QScreen>

#include "window_placement.h"

namespace sobesednik {
namespace {

// The room the window manager's frame takes around the inside of `window`;
// none before the window is shown.
QMargins frameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect inside = window->geometry();
  return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                  frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

}  // namespace

DialogFit::DialogFit(QWidget* window) : QObject(window), m_window(window) {
  qApp->installEventFilter(this);
}

void DialogFit::fit(QWidget* dialog, const QMargins& expectedFrame) {
  const QScreen* screen = dialog->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  // A dialog just being shown has no frame yet; the window manager will give
  // it one like the main window's.
  QMargins margins = frameMargins(dialog);
  if (margins.isNull()) margins = expectedFrame;
  const QRect frame = dialog->geometry().marginsAdded(margins);
  if (available.contains(frame)) return;
  const QRect outer = placedOuterRect(frame.size(), available);
  const QRect inside = outer.marginsRemoved(margins);
  dialog->setMinimumSize(dialog->minimumSize().boundedTo(inside.size()));
  dialog->setGeometry(inside);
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
    if (dialog != nullptr && dialog->isWindow() && belongsToWindow(dialog))
      fit(dialog, frameMargins(m_window));
  }
  return false;
}

}  // namespace sobesednik
