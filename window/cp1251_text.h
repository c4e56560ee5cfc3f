// The one place where the window turns text between Qt's Unicode strings and
// the Windows-1251 bytes of the engine and the Base files. Both directions go
// through phrase_base's conversion module, so the window and the terminal
// front end agree on every character.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

// Windows-1251 bytes as a QString. Never fails: every byte has a character.
QString fromCp1251(std::string_view bytes);

// The Windows-1251 bytes of `text`; nullopt when it holds a character that the
// code page cannot hold. Nothing is ever replaced by "?".
std::optional<std::string> toCp1251(const QString& text);

// The first character of `text` that Windows-1251 cannot hold, whole (both
// halves of a surrogate pair), or nullopt when every character converts.
// Example: firstRefusedCharacter(u"caf\u00e9 \u263a") == u"\u00e9".
std::optional<QString> firstRefusedCharacter(const QString& text);

}  // namespace sobesednik
