/*
 * Refuses the input line's new text when it holds a character outside Windows-1251 or a line
 * break, and reports the first such character.
 */
#include "input_line_edit.h"

#include <QLineEdit>

#include "cp1251_text.h"

namespace sobesednik {

namespace {

// Index of the first newline or carriage return, or -1 when there is none.
qsizetype firstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'\n' || text[i] == u'\r') return i;
  return -1;
}

}  // namespace

Cp1251Validator::Cp1251Validator(QObject* parent, RefusedFn onRefused)
    : QValidator(parent), m_onRefused(std::move(onRefused)) {}

QValidator::State Cp1251Validator::validate(QString& input, int& /*pos*/) const {
  QString refused;
  if (std::optional<QString> character = firstRefusedCharacter(input))
    refused = *character;
  else if (const qsizetype lineBreak = firstLineBreak(input); lineBreak >= 0)
    refused = input.at(lineBreak);
  else
    return Acceptable;
  if (m_onRefused) m_onRefused(refused);
  return Invalid;
}

}  // namespace sobesednik
