#include "rich_edit_transcript.h"

#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace sobesednik {

QColor speakerColour(Speaker speaker) {
  return speaker == Speaker::kUser ? QColor(0, 0, 0) : QColor(255, 0, 0);
}

void RichEditTranscript::append(const QString& line, Speaker speaker) {
  // A line break inside a line would open a paragraph of its own on screen;
  // shown as a soft break it keeps one paragraph per line.
  QString text = line;
  text.replace(u'\r', QChar::LineSeparator).replace(u'\n', QChar::LineSeparator);

  QTextCharFormat format;
  format.setForeground(speakerColour(speaker));
  QTextCursor cursor(m_view.document());
  cursor.movePosition(QTextCursor::End);
  if (!m_empty) cursor.insertBlock(QTextBlockFormat(), format);
  m_empty = false;
  cursor.setBlockCharFormat(format);
  cursor.insertText(text, format);

  m_view.setTextCursor(cursor);
  m_view.ensureCursorVisible();
  m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
}

void RichEditTranscript::clear() {
  m_view.clear();
  m_empty = true;
}

}  // namespace sobesednik
