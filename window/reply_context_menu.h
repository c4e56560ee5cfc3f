// The transcript's context menu on a line of the system: besides the
// standard items (copy, select all), «Почему такой ответ?» and «Больше так
// не отвечать», which act on that line. It opens on a right click, and from
// the keyboard (the context-menu key or Shift+F10 in the input line, which
// keeps the focus) on the line where a selection in the transcript starts.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QLineEdit;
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

  // Serves the context menu of `transcript`, which owns this object, and
  // its keys in `input`, the line that holds the keyboard focus.
  ReplyContextMenu(QTextEdit* transcript, QLineEdit* input, Handlers handlers);

  // The menu for a right click at `pos` (in the viewport): the standard one,
  // with the two items added on a reply. The caller owns it.
  QMenu* menuAt(QPoint pos) const;
  // The menu for the keyboard: the one of the line where the transcript's
  // selection starts, when that line is a reply; else none. The caller owns
  // it; `at` gets where it opens (global).
  QMenu* menuForSelection(QPoint* at) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* menuFor(int line, QPoint pos) const;
  bool popUpForSelection();

  QTextEdit* m_transcript;
  QLineEdit* m_input;
  Handlers m_handlers;
};

}  // namespace sobesednik
