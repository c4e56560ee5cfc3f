#include "rich_edit_transcript.h"

#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "cp1251_text.h"

namespace sobesednik {

QColor speakerColour(Speaker speaker) {
  return speaker == Speaker::kUser ? QColor(0, 0, 0) : QColor(255, 0, 0);
}

void RichEditTranscript::append(std::string_view line, Speaker speaker) {
  // A line break inside a line would open a paragraph of its own on screen;
  // shown as a soft break it keeps one paragraph per line.
  QString text = fromCp1251(line);
  text.replace(u'\r', QChar::LineSeparator).replace(u'\n', QChar::LineSeparator);

  QTextCharFormat format;
  format.setForeground(speakerColour(speaker));
  QTextCursor cursor(m_view.document());
  cursor.movePosition(QTextCursor::End);
  if (!m_lines.empty()) cursor.insertBlock(QTextBlockFormat(), format);
  cursor.setBlockCharFormat(format);
  cursor.insertText(text, format);
  m_lines.emplace_back(line);

  m_view.setTextCursor(cursor);
  m_view.ensureCursorVisible();
  m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
}

std::string RichEditTranscript::line(std::size_t i) const {
  return i < m_lines.size() ? m_lines[i] : std::string();
}

void RichEditTranscript::clear() {
  m_view.clear();
  m_lines.clear();
}

}  // namespace sobesednik
