/*
 * Hands chosen keys from a widget to a menu action's shortcut by declining the widget's
 * ShortcutOverride for those keys.
 */
#include "shortcut_hand_over.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace sobesednik {

ShortcutHandOver::ShortcutHandOver(QAction* shortcut, QWidget* widget, HandsOver handsOver)
    : QObject(widget), m_shortcut(shortcut), m_handsOver(std::move(handsOver)) {
  widget->installEventFilter(this);
}

bool ShortcutHandOver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && m_shortcut && m_shortcut->isEnabled() &&
      m_handsOver(*static_cast<QKeyEvent*>(event))) {
    // An ignored override sends the key on to the shortcut map.
    event->ignore();
    // Returning true keeps the widget from seeing the override, so it cannot accept the key for
    // itself.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool isPlainDelete(const QKeyEvent& key) {
  // A keypad Del carries the keypad flag, which is dropped here so that it counts as plain.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return key.key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
}

}  // namespace sobesednik
