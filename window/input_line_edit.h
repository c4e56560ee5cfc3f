// The input line as the engine sees it: a QLineEdit whose text is read and
// cleared as Windows-1251 bytes, and the validator that keeps the line free of
// anything those bytes cannot carry.
#pragma once

#include <QValidator>

#include <string>

#include "interfaces.h"

class QLineEdit;

namespace sobesednik {

// Accepts a text only when every character has a Windows-1251 byte and it
// holds no line break, so a keystroke or a paste that would bring in anything
// else is refused whole and the line keeps its previous text.
class Cp1251Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// The engine's InputLine over `edit`, which must outlive it. The edit is
// expected to carry a Cp1251Validator.
class LineEditInput : public InputLine {
 public:
  explicit LineEditInput(QLineEdit& edit) : m_edit(edit) {}

  // The text as typed, in Windows-1251. Throws std::runtime_error if the text
  // was set past the validator and cannot be converted.
  std::string text() const override;

  // Empties the line.
  void clear() override;

 private:
  QLineEdit& m_edit;
};

}  // namespace sobesednik
