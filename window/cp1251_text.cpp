/*
 * Bridges Qt strings to the phrase_base check: the text goes to it as UTF-8 and the first refused
 * character comes back as a QString.
 */
#include "cp1251_text.h"

#include "cp1251.h"
#include "qt_text.h"

namespace sobesednik {

std::optional<QString> firstRefusedCharacter(const QString& text) {
  const std::optional<std::string> refused = firstCharacterNotInCp1251(utf8Text(text));
  if (!refused) return std::nullopt;
  return qtText(*refused);
}

}  // namespace sobesednik
