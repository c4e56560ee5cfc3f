// The transcript as the engine sees it: the lines of the conversation, kept as
// Windows-1251 bytes, and shown one paragraph each in a read-only QTextEdit,
// black for the user and red for the system.
#pragma once

#include <QColor>

#include <string>
#include <vector>

#include "random_source.h"

class QTextEdit;

namespace sobesednik {

// The colour in which lines of `speaker` are shown: black (0, 0, 0) for the
// user, red (255, 0, 0) for the system.
QColor speakerColour(Speaker speaker);

// The engine's Transcript over `view`, which must outlive it and which only
// this object writes to. Lines are counted as logical lines: a line wider than
// the view wraps on screen but stays one line here.
class RichEditTranscript : public Transcript {
 public:
  explicit RichEditTranscript(QTextEdit& view) : m_view(view) {}

  // Appends `line` (Windows-1251) in the colour of `speaker` and scrolls the
  // view to it.
  void append(std::string_view line, Speaker speaker) override;

  std::size_t count() const override { return m_lines.size(); }

  // Line i as appended; "" at or beyond count().
  std::string line(std::size_t i) const override;

  // Removes every line from the list and from the view.
  void clear() override;

 private:
  QTextEdit& m_view;
  std::vector<std::string> m_lines;
};

}  // namespace sobesednik
