#include "input_line_edit.h"

#include <QLineEdit>

#include <stdexcept>

#include "cp1251_text.h"

namespace sobesednik {

QValidator::State Cp1251Validator::validate(QString& input, int& /*pos*/) const {
  if (input.contains(u'\n') || input.contains(u'\r')) return Invalid;
  return toCp1251(input) ? Acceptable : Invalid;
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
