// The validator of the input line, which keeps the line free of anything
// that Windows-1251 cannot carry.
#pragma once

#include <QValidator>

#include <functional>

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

}  // namespace sobesednik
