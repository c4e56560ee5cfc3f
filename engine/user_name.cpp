#include "user_name.h"

#include "base_names.h"
#include "reply_blanks.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

// The blank as the fold of a key spells it: «{ИМЯ}».
constexpr std::string_view kFoldedNameBlank = "{\xC8\xCC\xDF}";

// Letters of Windows-1251 that a name may hold: Latin, Russian, and the
// letters of Ukrainian and Belarusian.
bool isNameLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC0) return true;
  switch (byte) {
    case 0xA8:
    case 0xB8:  // Ё ё
    case 0xAA:
    case 0xBA:  // Є є
    case 0xAF:
    case 0xBF:  // Ї ї
    case 0xB2:
    case 0xB3:  // І і
    case 0xA1:
    case 0xA2:  // Ў ў
    case 0xA5:
    case 0xB4:  // Ґ ґ
      return true;
    default:
      return false;
  }
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `c` continues a word: a letter, a digit, a hyphen or "_".
bool continuesWord(char c) {
  return isNameLetter(c) || isDigit(c) || c == '-' || c == '_';
}

// The capital of a small letter of a name; any other byte itself.
char capital(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  switch (byte) {
    case 0xBA:
      return '\xAA';
    case 0xBF:
      return '\xAF';
    case 0xB3:
      return '\xB2';
    case 0xA2:
      return '\xA1';
    case 0xB4:
      return '\xA5';
    default:
      return upperFold(c);
  }
}

}  // namespace

std::optional<std::string_view> nameKeyText(std::string_view key) {
  if (key.size() <= kNameBlank.size()) return std::nullopt;
  const std::string_view end = key.substr(key.size() - kNameBlank.size());
  if (end != kNameBlank && end != kFoldedNameBlank) return std::nullopt;
  return key.substr(0, key.size() - kNameBlank.size());
}

std::size_t nameLengthAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || !isNameLetter(text[at])) return 0;
  if (at > 0 && continuesWord(text[at - 1])) return 0;
  std::size_t end = at + 1;
  while (end < text.size()) {
    if (isNameLetter(text[end])) {
      ++end;
    } else if (text[end] == '-' && end + 1 < text.size() && isNameLetter(text[end + 1])) {
      end += 2;
    } else {
      break;
    }
  }
  if (end < text.size() && continuesWord(text[end])) return 0;
  const std::size_t length = end - at;
  return length <= kNameMaxLength ? length : 0;
}

bool isName(std::string_view text) {
  return !text.empty() && nameLengthAt(text, 0) == text.size();
}

std::string asName(std::string_view word) {
  std::string name(word);
  if (!name.empty()) name[0] = capital(name[0]);
  return name;
}

std::optional<std::string> knownName(BaseFolder& folder, LineList& list) {
  if (!folder.loadIfPresent(kNameDat, list) || list.count() == 0) return std::nullopt;
  const std::string_view line = list.line(0);
  if (!isName(line)) return std::nullopt;
  return std::string(line);
}

void keepName(BaseFolder& folder, LineList& list, const std::optional<std::string>& name) {
  std::vector<std::string> lines;
  if (name) lines.push_back(*name);
  list.assign(std::move(lines), std::nullopt);
  folder.save(kNameDat, list);
}

}  // namespace sobesednik
