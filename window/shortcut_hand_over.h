// Lets the shortcut of a menu item win over a focused widget that would take
// the key for itself: Del over a QLineEdit, which deletes a character, and
// Ctrl+Z over one that has nothing of its own to undo.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace sobesednik {

class ShortcutHandOver : public QObject {
 public:
  // Whether `key`, pressed in the widget, goes to the shortcut.
  using HandsOver = std::function<bool(const QKeyEvent& key)>;

  // Installed on `widget`, which owns it: while `shortcut` is enabled, a key
  // for which `handsOver` is true is handed to the shortcut; any other key,
  // and every key while the shortcut is disabled, goes to the widget.
  ShortcutHandOver(QAction* shortcut, QWidget* widget, HandsOver handsOver);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAction> m_shortcut;
  HandsOver m_handsOver;
};

// Del alone, from the main block or the keypad.
bool isPlainDelete(const QKeyEvent& key);

}  // namespace sobesednik
