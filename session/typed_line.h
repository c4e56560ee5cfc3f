// A line of UTF-8 text as the Windows-1251 bytes that a person could have
// typed, or why it could not have been typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

struct TypedLine {
  std::optional<std::string> bytes;  // the Windows-1251 bytes; empty when refused
  bool notUtf8 = false;              // refused: the line is not UTF-8
  std::string missing;               // refused: the first character Windows-1251 lacks (UTF-8)
};

// Converts `utf8`; nothing is ever replaced. Example: typeLine("привет 😀")
// gives no bytes and missing == "😀".
TypedLine typeLine(std::string_view utf8);

}  // namespace sobesednik
