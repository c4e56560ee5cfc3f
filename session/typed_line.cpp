/*
 * Converts UTF-8 to Windows-1251 bytes; on failure, tells malformed UTF-8 apart from a character
 * Windows-1251 lacks.
 */
#include "typed_line.h"

#include "cp1251.h"

namespace sobesednik {

TypedLine typeLine(std::string_view utf8) {
  TypedLine line;
  line.bytes = utf8ToCp1251(utf8);
  if (line.bytes) return line;
  if (!isValidUtf8(utf8)) {
    line.notUtf8 = true;
  } else {
    line.missing = firstCharacterNotInCp1251(utf8).value_or("?");
  }
  return line;
}

}  // namespace sobesednik
