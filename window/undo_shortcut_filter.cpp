#include "undo_shortcut_filter.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace sobesednik {

UndoShortcutFilter::UndoShortcutFilter(QAction* shortcut, QLineEdit* line)
    : QObject(line), m_shortcut(shortcut), m_line(line) {
  line->installEventFilter(this);
}

bool UndoShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && m_shortcut && m_shortcut->isEnabled() &&
      !m_line->isUndoAvailable() && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
    // An ignored override sends the key on to the shortcut map.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sobesednik
