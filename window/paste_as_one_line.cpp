/*
 * Catches every way text can be pasted into the watched line edit and routes it through
 * pastedLine(). eventFilter() handles the paste keys, a middle-button release, a context-menu
 * request and a drop of text with line breaks. Each of these hands its text to insert(), which
 * makes a single QLineEdit::insert() of it. The context menu is the line's own standard menu, with
 * its paste item rewired to paste(). Every path first checks that the line is not read-only, and
 * otherwise lets the event through untouched.
 */
#include "paste_as_one_line.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "pasted_line.h"

namespace sobesednik {

namespace {

// The paste item of a line edit's standard context menu.
QAction* pasteAction(const QMenu& menu) {
  // The item is matched by its object name first, else by the start of its translated text, since
  // the item's text may carry its shortcut after the label.
  const QString text = QLineEdit::tr("&Paste");
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String("edit-paste") ||
        (!action->isSeparator() && action->text().startsWith(text)))
      return action;
  return nullptr;
}

// True exactly when pastedLine() changes the text, which happens only when the text holds a line
// break.
bool hasLineBreak(const QString& text) {
  return pastedLine(text) != text;
}

}  // namespace

PasteAsOneLine::PasteAsOneLine(QLineEdit* line) : QObject(line), m_line(line) {
  line->installEventFilter(this);
}

bool PasteAsOneLine::eventFilter(QObject* watched, QEvent* event) {
  // The line is asked whether it is read-only only for the events taken
  // here: others come even while it is being destroyed.
  if (watched != m_line) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->matches(QKeySequence::Paste) || m_line->isReadOnly()) return false;
      // As the line edit itself does: Ctrl+Shift+Insert pastes the X11
      // selection.
      const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                             key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                             key->key() == Qt::Key_Insert;
      paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton ||
          !QGuiApplication::clipboard()->supportsSelection() || m_line->isReadOnly())
        return false;
      // Deselects first, so the pasted text goes in at the cursor instead of replacing whatever
      // the line has selected.
      m_line->deselect();
      paste(QClipboard::Selection);
      return true;
    }
    case QEvent::ContextMenu:
      if (m_line->isReadOnly()) return false;
      showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString text = drop->mimeData()->text();
      // Text of one line is the line edit's own business.
      if (!hasLineBreak(text) || m_line->isReadOnly()) return false;
      // Moves the cursor to the drop point, so the text lands where it was dropped and not at the
      // old cursor position.
      m_line->setCursorPosition(m_line->cursorPositionAt(drop->position().toPoint()));
      drop->acceptProposedAction();
      insert(text);
      return true;
    }
    default:
      return false;
  }
}

void PasteAsOneLine::paste(QClipboard::Mode mode) {
  insert(QGuiApplication::clipboard()->text(mode));
}

void PasteAsOneLine::insert(const QString& pasted) {
  const QString line = pastedLine(pasted);
  // An empty result with nothing selected would be an empty edit; with a selection, inserting the
  // empty string still replaces the selection by nothing.
  if (line.isEmpty() && !m_line->hasSelectedText()) return;
  m_line->insert(line);
}

void PasteAsOneLine::showContextMenu(QPoint globalPos) {
  QMenu* menu = m_line->createStandardContextMenu();
  if (menu == nullptr) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* action = pasteAction(*menu)) {
    // Cuts the item's standard connection to the line, so a click no longer pastes the raw text as
    // well; the new connection pastes through insert().
    action->disconnect(m_line);
    connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
  }
  menu->popup(globalPos);
}

}  // namespace sobesednik
