// Keeps every dialog of a window on the screen: a file chooser, a message box
// or a progress dialog that wants more room than the screen leaves to windows
// (a small screen, or a large scale factor) is made smaller and moved inside
// it when it is shown.
#pragma once

#include <QObject>

class QMargins;
class QWidget;

namespace sobesednik {

// Fits every dialog whose window lies above `window` into the available
// geometry of its screen as it is shown. Owned by `window`.
class DialogFit : public QObject {
 public:
  explicit DialogFit(QWidget* window);

  // Moves and shrinks the top-level `dialog` so that its frame lies in the
  // available geometry of its screen; a dialog that fits stays as it is.
  // `expectedFrame` stands for the frame of a dialog not yet framed.
  static void fit(QWidget* dialog, const QMargins& expectedFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether `dialog` lies above the window, through any number of parents.
  bool belongsToWindow(const QWidget* dialog) const;

  QWidget* m_window;
};

}  // namespace sobesednik
