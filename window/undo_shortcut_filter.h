// Lets the Ctrl+Z shortcut of a menu item reach the window while a focused
// QLineEdit has nothing of its own to undo.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;

namespace sobesednik {

// Installed on `line`: Ctrl+Z undoes the typing of the line while it can,
// and otherwise goes to `shortcut`, as long as that is enabled.
class UndoShortcutFilter : public QObject {
 public:
  UndoShortcutFilter(QAction* shortcut, QLineEdit* line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAction> m_shortcut;
  QLineEdit* m_line;
};

}  // namespace sobesednik
