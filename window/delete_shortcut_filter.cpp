/*
 * Filters key events to make an enabled Del menu shortcut take Del ahead of a focused line edit.
 */
#include "delete_shortcut_filter.h"

#include <QAction>
#include <QKeyEvent>

namespace sobesednik {

DeleteShortcutFilter::DeleteShortcutFilter(QAction* shortcut, QObject* parent)
    : QObject(parent), m_shortcut(shortcut) {}

bool DeleteShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && m_shortcut && m_shortcut->isEnabled()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that Del on the keypad counts as Del alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
      // An ignored override sends the key on to the shortcut map.
      event->ignore();
      return true;
    }
  }
  // Every other event goes on to the watched object unchanged.
  return QObject::eventFilter(watched, event);
}

}  // namespace sobesednik
