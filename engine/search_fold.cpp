/*
 * Folds Windows-1251 text for case-blind searching, one byte at a time, and checks whether a probe
 * ending in '.' matches the end of a stored input as the transcript shows it.
 */
#include "search_fold.h"

#include "upper_fold.h"

namespace sobesednik {

char searchFold(char byte) {
  const char upper = upperFold(byte);
  if (upper >= 'a' && upper <= 'z') return static_cast<char>(upper - 'a' + 'A');
  // Ё, in the form upperFold leaves it, is taken for Е, so a word matches whichever of the two
  // letters it is spelled with.
  if (upper == '\xA8') return '\xC5';
  return upper;
}

std::string searchFold(std::string_view text) {
  std::string folded(text);
  searchFoldInPlace(folded);
  return folded;
}

void searchFoldInPlace(std::string& text) {
  for (char& c : text) c = searchFold(c);
}

bool shownEndHolds(std::string_view folded, std::string_view probe) {
  if (probe.empty() || probe.back() != '.' || folded.empty()) return false;
  const char last = folded.back();
  if (last == '!' || last == '?' || last == '.') return false;  // shown as stored
  if (last == ',') folded.remove_suffix(1);                     // shown with "." in its place
  // The probe's '.' stands for the dot the shown form adds, so it is dropped before comparing:
  // "СИНИЙ" with probe "ИЙ." compares "ИЙ" and is true.
  probe.remove_suffix(1);
  return folded.ends_with(probe);
}

}  // namespace sobesednik
