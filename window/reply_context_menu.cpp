#include "reply_context_menu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextEdit>

#include "qt_text.h"
#include "texts.h"

namespace sobesednik {

ReplyContextMenu::ReplyContextMenu(QTextEdit* transcript, Handlers handlers)
    : QObject(transcript), m_transcript(transcript), m_handlers(std::move(handlers)) {
  transcript->viewport()->installEventFilter(this);
}

QMenu* ReplyContextMenu::menuAt(QPoint pos) const {
  QMenu* menu = m_transcript->createStandardContextMenu(pos);
  const int line = m_transcript->cursorForPosition(pos).blockNumber();
  if (!m_transcript->document()->isEmpty() && m_handlers.isReply(line)) {
    menu->addSeparator();
    QAction* why = menu->addAction(qtText(text::whyReplyItem()));
    why->setObjectName(QStringLiteral("WhyReply"));
    connect(why, &QAction::triggered, m_transcript, [this, line] { m_handlers.whyReply(line); });
    QAction* never = menu->addAction(qtText(text::neverAgainItem()));
    never->setObjectName(QStringLiteral("NeverAgain"));
    connect(never, &QAction::triggered, m_transcript,
            [this, line] { m_handlers.neverAgain(line); });
  }
  return menu;
}

bool ReplyContextMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  const auto* request = static_cast<QContextMenuEvent*>(event);
  QMenu* menu = menuAt(request->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(request->globalPos());
  return true;
}

}  // namespace sobesednik
