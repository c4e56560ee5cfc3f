/*
 * Makes the shown form of an input: the first byte folded by upperFold, then the end punctuation
 * completed.
 */
#include "normalize.h"

#include "upper_fold.h"

namespace sobesednik {

std::string normalizePhrase(std::string_view raw) {
  std::string phrase(raw);
  // An empty input returns at once, because front() and back() need a character.
  if (phrase.empty()) return phrase;
  phrase.front() = upperFold(phrase.front());
  switch (phrase.back()) {
    case ',':
      phrase.back() = '.';
      break;
    case '!':
    case '?':
    case '.':
      break;
    default:
      phrase.push_back('.');
      break;
  }
  return phrase;
}

}  // namespace sobesednik
