// Lets the Del shortcut of a menu item win over a focused QLineEdit, which
// would otherwise take the key for itself.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace sobesednik {

// Installed on a line edit: while `shortcut` is enabled, Del (alone, or from
// the keypad) is handed to the shortcut instead of deleting a character;
// while it is disabled, Del edits the line as usual.
class DeleteShortcutFilter : public QObject {
 public:
  DeleteShortcutFilter(QAction* shortcut, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAction> m_shortcut;
};

}  // namespace sobesednik
