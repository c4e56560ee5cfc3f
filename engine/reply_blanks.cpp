/*
 * Fills and checks the blanks in key replies. kBlanks pairs the Windows-1251 spelling of each
 * blank with its kind. blankAt matches a blank at one position; fillBlanks and holdsBlank build on
 * it. blankLikeAt judges the looser shape of braced letters that blankLike and unknownBlank
 * report. fillBlanks copies the reply piece by piece between braces and takes each filled text
 * from timeText, dateText, weekdayText, the year or the name.
 */
#include "reply_blanks.h"

#include <array>
#include <cstddef>

#include "upper_fold.h"

namespace sobesednik {
namespace {

enum class Blank { kTime, kDate, kWeekday, kYear, kName };

struct BlankName {
  std::string_view text;
  Blank blank;
};

// blankAt tests these entries in this order with starts_with.
constexpr std::array<BlankName, 5> kBlanks = {{
    {"{\xE2\xF0\xE5\xEC\xFF}", Blank::kTime},                          // {время}
    {"{\xE4\xE0\xF2\xE0}", Blank::kDate},                              // {дата}
    {"{\xE4\xE5\xED\xFC \xED\xE5\xE4\xE5\xEB\xE8}", Blank::kWeekday},  // {день недели}
    {"{\xE3\xEE\xE4}", Blank::kYear},                                  // {год}
    {kNameBlank, Blank::kName},                                        // {имя}
}};

// The months in the genitive, as a date names them: «17 декабря».
constexpr std::array<std::string_view, 12> kMonths = {
    "\xFF\xED\xE2\xE0\xF0\xFF",          // января
    "\xF4\xE5\xE2\xF0\xE0\xEB\xFF",      // февраля
    "\xEC\xE0\xF0\xF2\xE0",              // марта
    "\xE0\xEF\xF0\xE5\xEB\xFF",          // апреля
    "\xEC\xE0\xFF",                      // мая
    "\xE8\xFE\xED\xFF",                  // июня
    "\xE8\xFE\xEB\xFF",                  // июля
    "\xE0\xE2\xE3\xF3\xF1\xF2\xE0",      // августа
    "\xF1\xE5\xED\xF2\xFF\xE1\xF0\xFF",  // сентября
    "\xEE\xEA\xF2\xFF\xE1\xF0\xFF",      // октября
    "\xED\xEE\xFF\xE1\xF0\xFF",          // ноября
    "\xE4\xE5\xEA\xE0\xE1\xF0\xFF",      // декабря
};

// The days of the week in the nominative, from Monday.
constexpr std::array<std::string_view, 7> kWeekdays = {
    "\xEF\xEE\xED\xE5\xE4\xE5\xEB\xFC\xED\xE8\xEA",  // понедельник
    "\xE2\xF2\xEE\xF0\xED\xE8\xEA",                  // вторник
    "\xF1\xF0\xE5\xE4\xE0",                          // среда
    "\xF7\xE5\xF2\xE2\xE5\xF0\xE3",                  // четверг
    "\xEF\xFF\xF2\xED\xE8\xF6\xE0",                  // пятница
    "\xF1\xF3\xE1\xE1\xEE\xF2\xE0",                  // суббота
    "\xE2\xEE\xF1\xEA\xF0\xE5\xF1\xE5\xED\xFC\xE5",  // воскресенье
};

// The blank that `text` starts with, if any.
const BlankName* blankAt(std::string_view text) {
  // Returns a pointer into the static table, so the pointer stays valid for the whole program.
  for (const BlankName& name : kBlanks)
    if (text.starts_with(name.text)) return &name;
  return nullptr;
}

// Latin letters, and in Windows-1251 the Cyrillic range 0xC0 to 0xFF plus the two bytes 0xA8 and
// 0xB8.
bool isLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC0 ||
         byte == 0xA8 || byte == 0xB8;
}

// The length of the text in braces that starts at `text`'s "{" and looks
// like a blank: letters and spaces, at least one letter; 0 when it does not.
std::size_t blankLikeAt(std::string_view text) {
  // Looks at most 40 bytes past the brace. A longer brace text, or one left unclosed, gives 0.
  constexpr std::size_t kLongest = 40;
  bool letter = false;
  for (std::size_t i = 1; i < text.size() && i <= kLongest; ++i) {
    // For example, "{ab c}" closes at i = 5 and gives the length 6. "{}" and "{  }" hold no letter
    // and give 0.
    if (text[i] == '}') return letter ? i + 1 : 0;
    if (isLetter(text[i])) {
      letter = true;
    } else if (text[i] != ' ') {
      // Any other byte, such as a digit or a comma, means the braces do not look like a blank.
      return 0;
    }
  }
  return 0;
}

// Expects 0 to 99, for example 5 gives "05". Hours are not padded, so 9:05 stays four characters.
std::string twoDigits(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

bool holdsNameBlank(std::string_view reply) {
  return reply.find(kNameBlank) != std::string_view::npos;
}

// Tries every brace, so a stray "{" before a real blank does not hide it.
bool holdsBlank(std::string_view text) {
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
    if (blankAt(text.substr(at)) != nullptr) return true;
  return false;
}

std::string timeText(const LocalTime& time) {
  return std::to_string(time.hour) + ":" + twoDigits(time.minute);
}

std::string dateText(const LocalTime& time) {
  // month runs from 1 to 12. at() throws std::out_of_range outside that range instead of reading
  // past the table. weekday at 543 is handled the same way, from 1 (Monday) to 7.
  return std::to_string(time.day) + " " + std::string(kMonths.at(time.month - 1));
}

std::string_view weekdayText(const LocalTime& time) {
  return kWeekdays.at(time.weekday - 1);
}

std::string fillBlanks(std::string_view reply, const LocalTime& time, std::string_view name,
                       std::vector<FilledBlank>* filled) {
  std::string shown;
  shown.reserve(reply.size());
  std::size_t at = 0;
  // at marks the first byte of the reply not yet copied. Each pass copies the text up to the next
  // brace, then either the filled text or the lone brace.
  for (std::size_t brace = reply.find('{'); brace != std::string_view::npos;
       brace = reply.find('{', at)) {
    shown.append(reply, at, brace - at);
    const BlankName* blank = blankAt(reply.substr(brace));
    std::string text;
    // An unknown brace text falls to the name case only so that the switch has a value. The check
    // at 573 discards that text.
    switch (blank == nullptr ? Blank::kName : blank->blank) {
      case Blank::kTime:
        text = timeText(time);
        break;
      case Blank::kDate:
        text = dateText(time);
        break;
      case Blank::kWeekday:
        text = weekdayText(time);
        break;
      case Blank::kYear:
        text = std::to_string(time.year);
        break;
      case Blank::kName:
        text = name;
        break;
    }
    // No blank at this brace, or an empty fill such as a name not given: only "{" is copied. The
    // scan resumes one byte later, so the rest of the brace text is copied as it stands.
    if (blank == nullptr || text.empty()) {
      shown += '{';
      at = brace + 1;
      continue;
    }
    shown += text;
    // Skips the whole blank, braces included, in the reply.
    at = brace + blank->text.size();
    if (filled == nullptr) continue;
    bool noted = false;
    // A blank that was noted already, even by an earlier call that used the same vector, is not
    // noted again.
    for (const FilledBlank& before : *filled) noted = noted || before.blank == blank->text;
    if (!noted) filled->push_back(FilledBlank{std::string(blank->text), std::move(text)});
  }
  // Copies the tail after the last brace. With no brace at all, this copies the whole reply.
  shown.append(reply, at);
  return shown;
}

std::optional<std::string_view> blankLike(std::string_view text) {
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
    if (const std::size_t length = blankLikeAt(text.substr(at)); length > 0)
      return text.substr(at, length);
  return std::nullopt;
}

bool isBlankInAnyCase(std::string_view braced) {
  // Folds `braced` once. Each table entry is then matched either as spelled or folded the same
  // way.
  const std::string folded = upperFold(braced);
  for (const BlankName& name : kBlanks)
    if (braced == name.text || folded == upperFold(name.text)) return true;
  return false;
}

std::optional<std::string_view> unknownBlank(std::string_view text) {
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const std::size_t length = blankLikeAt(text.substr(at));
    // The braces must look like a blank, and no known blank may start at that brace.
    if (length > 0 && blankAt(text.substr(at)) == nullptr) return text.substr(at, length);
  }
  return std::nullopt;
}

}  // namespace sobesednik
