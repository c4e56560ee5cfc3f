// Which characters the window may take as input: those that Windows-1251
// holds, decided by phrase_base's conversion module, so that the window and
// the terminal agree on every character.
#pragma once

#include <QString>

#include <optional>

namespace sobesednik {

// The first character of `text` that Windows-1251 cannot hold, whole (both
// halves of a surrogate pair), or nullopt when every character converts.
// Example: firstRefusedCharacter(u"caf\u00e9 \u263a") == u"\u00e9".
std::optional<QString> firstRefusedCharacter(const QString& text);

}  // namespace sobesednik
