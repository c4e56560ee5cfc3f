// The transcript's context menu on a line of the system: besides the
// standard items (copy, select all), «Почему такой ответ?» and «Больше так
// не отвечать», which act on that line.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QTextEdit;

namespace sobesednik {

class ReplyContextMenu : public QObject {
 public:
  // What the menu asks of the window about line `line` of the transcript
  // (counted from 0): whether it is a reply, and the two actions.
  struct Handlers {
    std::function<bool(int line)> isReply;
    std::function<void(int line)> whyReply;
    std::function<void(int line)> neverAgain;
  };

  // Serves the context menu of `transcript`, which owns this object.
  ReplyContextMenu(QTextEdit* transcript, Handlers handlers);

  // The menu for a right click at `pos` (in the viewport): the standard one,
  // with the two items added on a reply. The caller owns it.
  QMenu* menuAt(QPoint pos) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextEdit* m_transcript;
  Handlers m_handlers;
};

}  // namespace sobesednik
