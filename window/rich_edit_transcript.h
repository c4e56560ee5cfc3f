// The transcript on screen: the lines of the conversation, one paragraph
// each in a read-only QTextEdit, black for the user and red for the system.
#pragma once

#include <QColor>
#include <QString>

class QTextEdit;

namespace sobesednik {

// Who said a line of the transcript.
enum class Speaker { kUser, kSystem };

// The colour in which lines of `speaker` are shown: black (0, 0, 0) for the
// user, red (255, 0, 0) for the system.
QColor speakerColour(Speaker speaker);

// The colour of lines taken back by «Забыть последний урок»: grey.
QColor takenBackColour();

// Draws the transcript in `view`, which must outlive it and which only this
// object writes to. A line wider than the view wraps on screen but stays one
// paragraph.
class RichEditTranscript {
 public:
  explicit RichEditTranscript(QTextEdit& view) : m_view(view) {}

  // Appends `line` in the colour of `speaker` and scrolls the view to it.
  void append(const QString& line, Speaker speaker);

  // Removes every line from the view.
  void clear();

  // Shows every line from the line `first` (counted from 0) to the end as
  // taken back: grey. Nothing happens when there is no such line.
  void takeBack(int first);

 private:
  QTextEdit& m_view;
  bool m_empty = true;
};

}  // namespace sobesednik
