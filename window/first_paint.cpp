#include "first_paint.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace sobesednik {

namespace {

// Watches the window's paint events and lets the first one through before it
// hands the work on: a paint event is part of a repaint that draws every
// widget and then flushes the frame, and a queued call runs only after that.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> work)
      : QObject(window), m_window(window), m_work(std::move(work)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Paint) {
      m_window->removeEventFilter(this);
      QMetaObject::invokeMethod(m_window, std::move(m_work), Qt::QueuedConnection);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* m_window;
  std::function<void()> m_work;
};

}  // namespace

void runAfterFirstPaint(QWidget* window, std::function<void()> work) {
  new FirstPaintWatch(window, std::move(work));
}

}  // namespace sobesednik
