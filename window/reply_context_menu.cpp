/*
 * Builds and opens the transcript's context menus. The filter on the transcript's viewport answers
 * every context-menu request with menuAt(), and the filter on the input line turns its menu keys
 * into popUpForSelection(). Both paths end in menuFor(), which adds the two reply items when the
 * handlers say the line is a reply. Those items' actions call the handlers with that line's
 * number. Every menu this object opens deletes itself on close.
 */
#include "reply_context_menu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

#include "qt_text.h"
#include "texts.h"

namespace sobesednik {

ReplyContextMenu::ReplyContextMenu(QTextEdit* transcript, QLineEdit* input, Handlers handlers)
    : QObject(transcript),
      m_transcript(transcript),
      m_input(input),
      m_handlers(std::move(handlers)) {
  // The viewport receives the right-click menu requests, and their positions are in viewport
  // coordinates, which is what cursorForPosition() expects.
  transcript->viewport()->installEventFilter(this);
  if (input != nullptr) input->installEventFilter(this);
}

QMenu* ReplyContextMenu::menuAt(QPoint pos) const {
  return menuFor(m_transcript->cursorForPosition(pos).blockNumber(), pos);
}

QMenu* ReplyContextMenu::menuForSelection(QPoint* at) const {
  const QTextCursor selection = m_transcript->textCursor();
  // An empty document still has block 0, so it is ruled out before isReply(0) is asked.
  if (!selection.hasSelection() || m_transcript->document()->isEmpty()) return nullptr;
  QTextCursor start(m_transcript->document());
  start.setPosition(selection.selectionStart());
  // The menu belongs to the line where the selection starts, even when the selection runs on over
  // later lines.
  const int line = start.blockNumber();
  if (!m_handlers.isReply(line)) return nullptr;
  // The menu opens just below the first selected character.
  const QPoint pos = m_transcript->cursorRect(start).bottomLeft();
  if (at != nullptr) *at = m_transcript->viewport()->mapToGlobal(pos);
  return menuFor(line, pos);
}

QMenu* ReplyContextMenu::menuFor(int line, QPoint pos) const {
  QMenu* menu = m_transcript->createStandardContextMenu(pos);
  // Every handler in m_handlers is called without a null check, so all three must be set.
  if (!m_transcript->document()->isEmpty() && m_handlers.isReply(line)) {
    menu->addSeparator();
    QAction* why = menu->addAction(qtText(text::whyReplyItem()));
    why->setObjectName(QStringLiteral("WhyReply"));
    // The line number is fixed when the menu is built; with the transcript as context, the
    // connection ends if the transcript is destroyed first.
    connect(why, &QAction::triggered, m_transcript, [this, line] { m_handlers.whyReply(line); });
    QAction* never = menu->addAction(qtText(text::neverAgainItem()));
    never->setObjectName(QStringLiteral("NeverAgain"));
    connect(never, &QAction::triggered, m_transcript,
            [this, line] { m_handlers.neverAgain(line); });
  }
  return menu;
}

bool ReplyContextMenu::popUpForSelection() {
  QPoint at;
  QMenu* menu = menuForSelection(&at);
  if (menu == nullptr) return false;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
  return true;
}

bool ReplyContextMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_input) {
    // The keys that open a context menu, on a reply selected in the
    // transcript; else the input line's own menu opens as usual.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The keypad flag is dropped so that the modifier test sees only Shift or nothing.
      const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
      const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                           (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
      // When no reply is selected, the key goes on to the line edit, whose own menu then opens.
      return menuKey && popUpForSelection();
    }
    // A keyboard-raised ContextMenu that reaches the line gets the same test; a mouse one always
    // opens the line's own menu.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
      return popUpForSelection();
    return false;
  }
  // The viewport's other events take their usual course.
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  const auto* request = static_cast<QContextMenuEvent*>(event);
  QMenu* menu = menuAt(request->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(request->globalPos());
  return true;
}

}  // namespace sobesednik
