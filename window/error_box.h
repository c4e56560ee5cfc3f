// The message box in which the window reports an error that ended a handler,
// one box at a time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace sobesednik {

// The title of every box the program shows.
QString applicationTitle();

class ErrorBox : public QObject {
 public:
  // Boxes are window-modal over `window`, which also owns this object.
  // `onClosed` runs each time a box has been dismissed.
  ErrorBox(QWidget* window, std::function<void()> onClosed);

  // Opens a box with the stop icon, the application's title and `message`
  // (a whole text of the session layer, its full stop included), and returns
  // at once. Returns false and shows
  // nothing when a box is already open.
  bool show(const QString& message);

  // Whether a box is open and not yet dismissed.
  bool isOpen() const { return m_open; }

 private:
  QWidget* m_window;
  std::function<void()> m_onClosed;
  bool m_open = false;
};

}  // namespace sobesednik
