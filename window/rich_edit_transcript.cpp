/*
 * Writes the conversation into a QTextEdit as one block per line, so that line n of the transcript
 * is block n of the document. takeBack() relies on this numbering, as does the reply menu.
 */
#include "rich_edit_transcript.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace sobesednik {

QColor speakerColour(Speaker speaker) {
  return speaker == Speaker::kUser ? QColor(0, 0, 0) : QColor(255, 0, 0);
}

QColor takenBackColour() {
  return QColor(150, 150, 150);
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
  // The first line goes into the block that an empty document already has; each later line opens a
  // new block. Example: after three appends, the lines are blocks 0, 1 and 2.
  if (!m_empty) cursor.insertBlock(QTextBlockFormat(), format);
  m_empty = false;
  cursor.setBlockCharFormat(format);
  cursor.insertText(text, format);

  m_view.setTextCursor(cursor);
  m_view.ensureCursorVisible();
  m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
}

void RichEditTranscript::takeBack(int first) {
  const QTextBlock block = m_view.document()->findBlockByNumber(first);
  // m_empty rules out the empty block left by clear(), which findBlockByNumber(0) would still
  // find.
  if (m_empty || !block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat grey;
  grey.setForeground(takenBackColour());
  cursor.mergeCharFormat(grey);
  cursor.mergeBlockCharFormat(grey);
}

void RichEditTranscript::clear() {
  m_view.clear();
  m_empty = true;
}

}  // namespace sobesednik
