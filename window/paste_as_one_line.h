// Pastes into the input line, one line each: the line holds exactly one line
// of Windows-1251 text, and text copied elsewhere often ends in a line break
// or spans several lines.
#pragma once

#include <QClipboard>
#include <QObject>

class QLineEdit;

namespace sobesednik {

// Installed on a line edit, which owns it: every paste into the line (the
// keyboard's paste keys, «Вставить» of its context menu, the middle mouse
// button, a drop of text with line breaks) inserts pastedLine() of the pasted
// text as one edit. The line's validator then takes the paste whole or
// refuses it whole. A read-only line takes no paste.
class PasteAsOneLine : public QObject {
 public:
  explicit PasteAsOneLine(QLineEdit* line);

  // Takes the events of the line that paste; public so that a drop, which
  // Qt delivers only during a real drag, can be handed to it directly.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paste(QClipboard::Mode mode);
  void insert(const QString& pasted);
  void showContextMenu(QPoint globalPos);

  QLineEdit* m_line;
};

}  // namespace sobesednik
