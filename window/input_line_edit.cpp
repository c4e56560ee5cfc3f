#include "input_line_edit.h"

#include <QLineEdit>

#include <stdexcept>

#include "cp1251_text.h"

namespace sobesednik {

namespace {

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

std::string LineEditInput::text() const {
  std::optional<std::string> bytes = toCp1251(m_edit.text());
  if (!bytes) throw std::runtime_error("The input line holds a character outside Windows-1251");
  return std::move(*bytes);
}

void LineEditInput::clear() {
  m_edit.clear();
}

}  // namespace sobesednik
