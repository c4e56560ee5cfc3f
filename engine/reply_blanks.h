// Blanks in the replies of keys, filled in when a reply is shown: «{время}»
// (22:05), «{дата}» (17 декабря), «{день недели}» (четверг), «{год}» (2026)
// and «{имя}», the user's name. Words.Dat keeps the reply as written; only
// what is shown, and so what the dialogue and the learning stage see, holds
// the filled text:
//
//   std::vector<FilledBlank> filled;
//   fillBlanks("\xD1\xE5\xE9\xF7\xE0\xF1 {\xE2\xF0\xE5\xEC\xFF}.", clock, "", &filled)
//       == "\xD1\xE5\xE9\xF7\xE0\xF1 22:05."  // «Сейчас {время}.» -> «Сейчас 22:05.»
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "env.h"

namespace sobesednik {

// The blank of the user's name, «{имя}» in Windows-1251.
inline constexpr std::string_view kNameBlank = "{\xE8\xEC\xFF}";

// A blank as a reply holds it, and the text it was filled with.
struct FilledBlank {
  std::string blank;  // with its braces: «{время}»
  std::string text;   // «22:05»

  bool operator==(const FilledBlank&) const = default;
};

// Whether `reply` holds «{имя}».
bool holdsNameBlank(std::string_view reply);

// `reply` with every blank it holds filled from the local time `time` and
// the user's `name`; «{имя}» stays as written while `name` is empty. Each
// blank filled is noted once in `*filled` (when not null), in the order the
// reply first holds it. Text in braces that is no blank stays as it is.
std::string fillBlanks(std::string_view reply, const LocalTime& time, std::string_view name,
                       std::vector<FilledBlank>* filled);

// The first text in braces in `text` that looks like a blank (one or more
// letters and spaces between "{" and "}") but is none of the five; with its
// braces, as `text` holds it. nullopt when there is none.
// Example: unknownBlank("{\xE2\xF0\xEC\xFF} {\xE3\xEE\xE4}") == "{\xE2\xF0\xEC\xFF}"
// («{врмя} {год}» -> «{врмя}»).
std::optional<std::string_view> unknownBlank(std::string_view text);

// The first text in braces in `text` that looks like a blank, known or not;
// nullopt when there is none.
std::optional<std::string_view> blankLike(std::string_view text);

// Whether `braced` («{время}») is one of the five blanks, spelled in small
// letters or, as a key is folded, in capitals («{ВРЕМЯ}»).
bool isBlankInAnyCase(std::string_view braced);

// Whether `text` holds any of the five blanks.
bool holdsBlank(std::string_view text);

// The texts of the blanks: «0:00», «9:30», «22:05»; «1 января»; «среда».
std::string timeText(const LocalTime& time);
std::string dateText(const LocalTime& time);
std::string_view weekdayText(const LocalTime& time);

}  // namespace sobesednik
