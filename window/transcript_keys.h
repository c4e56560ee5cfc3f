// Keys of the transcript that work from the input line. The keyboard focus
// always goes back to the input line, so the transcript never sees a key of
// its own.
#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QTextEdit;

namespace sobesednik {

// Installed on `line`, which owns it:
// - Copy (Ctrl+C, Ctrl+Insert) copies the transcript's selection when the
//   line has no selection of its own; with one, the line copies its own.
// - PageUp and PageDown scroll the transcript by a page, up and down; the
//   transcript's selection stays.
class TranscriptKeys : public QObject {
 public:
  TranscriptKeys(QLineEdit* line, QTextEdit* transcript);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_line;
  QPointer<QTextEdit> m_transcript;
};

}  // namespace sobesednik
