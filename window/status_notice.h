// A short notice in a status bar panel: shown for a few seconds in place of
// the panel's text, which then comes back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

#include "session.h"

class QLabel;
class QTimer;

namespace sobesednik {

// The notice for a character that the input line refuses: «Символ «é» не
// поддерживается». A character that would not show (a control character or a
// line break) is named by its code, U+000A.
QString refusedCharacterNotice(const QString& character);

class StatusNotice : public QObject {
 public:
  // Shows notices in `panel`, which owns this object, each for `duration`.
  // The timer that ends a notice is a child named after the panel with
  // "Notice" added ("Panel1Notice").
  StatusNotice(QLabel* panel, std::chrono::milliseconds duration = kNoticeDuration);

  // Puts `message` in the panel until `duration` has passed since the last
  // notice. A notice that comes while one is shown replaces it and starts the
  // time again; the text that comes back is the one the panel had before.
  void show(const QString& message);

  // Whether a notice is in the panel now.
  bool isShown() const;

 private:
  void restore();

  QPointer<QLabel> m_panel;
  QTimer* m_timer;
  QString m_message;
  QString m_saved;
};

}  // namespace sobesednik
