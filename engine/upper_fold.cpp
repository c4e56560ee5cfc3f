/*
 * Upper-cases Windows-1251 bytes, and both string forms apply the byte fold to every byte.
 */
#include "upper_fold.h"

namespace sobesednik {

char upperFold(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  // 0xE0..0xFF hold а..я, each 0x20 above its capital.
  if (b >= 0xE0) return static_cast<char>(b - 0x20);
  if (b == 0xB8) return static_cast<char>(0xA8);
  return byte;
}

std::string upperFold(std::string_view text) {
  std::string folded(text);
  upperFoldInPlace(folded);
  return folded;
}

void upperFoldInPlace(std::string& text) {
  for (char& c : text) c = upperFold(c);
}

}  // namespace sobesednik
