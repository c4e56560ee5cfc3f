// The input line as the engine sees it: a QLineEdit whose text is read and
// cleared as Windows-1251 bytes, and the validator that keeps the line free of
// anything those bytes cannot carry.
#pragma once

#include <QValidator>

#include <functional>
#include <string>

#include "random_source.h"

class QLineEdit;

namespace sobesednik {

// Accepts a text only when every character has a Windows-1251 byte and it
// holds no line break, so a keystroke or a paste that would bring in anything
// else is refused whole and the line keeps its previous text.
class Cp1251Validator : public QValidator {
 public:
  // Called with the character for which a text was refused: the first one
  // that Windows-1251 cannot hold, else the first line break.
  using RefusedFn = std::function<void(const QString& character)>;

  explicit Cp1251Validator(QObject* parent = nullptr, RefusedFn onRefused = {});

  // Acceptable or Invalid; never changes `input` or `pos`. Calls the refusal
  // function for every text it refuses. A line edit validates only the texts
  // that an edit would give it, so each call for a refused text is one
  // refused keystroke, paste or drop.
  State validate(QString& input, int& pos) const override;

 private:
  RefusedFn m_onRefused;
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
