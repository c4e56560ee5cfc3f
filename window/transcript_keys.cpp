/*
 * Routes Copy and the page keys pressed in the input line to the transcript. Copy goes to the
 * transcript only when the line has no selection and the transcript has one. Unmodified PageUp and
 * PageDown move the transcript's scroll bar by a page.
 */
#include "transcript_keys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace sobesednik {

TranscriptKeys::TranscriptKeys(QLineEdit* line, QTextEdit* transcript)
    : QObject(line), m_line(line), m_transcript(transcript) {
  line->installEventFilter(this);
}

bool TranscriptKeys::eventFilter(QObject* watched, QEvent* event) {
  // Once the transcript is destroyed, the guarded pointer reads null and every key goes on to the
  // line.
  if (watched != m_line || event->type() != QEvent::KeyPress || m_transcript == nullptr)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Copy)) {
    if (m_line->hasSelectedText() || !m_transcript->textCursor().hasSelection()) return false;
    m_transcript->copy();
    return true;
  }
  // The keypad flag is masked so the keypad's page keys count as plain ones.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_PageUp:
      m_transcript->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
      return true;
    case Qt::Key_PageDown:
      m_transcript->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      return true;
    default:
      return false;
  }
}

}  // namespace sobesednik
