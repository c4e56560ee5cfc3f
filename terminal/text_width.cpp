/*
 * Counts terminal columns of UTF-8 text as one per character, skipping continuation bytes.
 */
#include "text_width.h"

namespace sobesednik {

std::size_t textWidth(std::string_view utf8) {
  std::size_t width = 0;
  // A byte of the form 10xxxxxx continues a character: "я" is D1 8F, and only D1 counts.
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  return width;
}

}  // namespace sobesednik
