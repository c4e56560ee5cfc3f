/*
 * Formats a TeachSummary, and the report of each skipped line, as Russian UTF-8 sentences for
 * people to read.
 */
#include "teach_summary_text.h"

#include <cstdio>

namespace sobesednik {
namespace {

std::string number(std::size_t n) {
  return std::to_string(n);
}

}  // namespace

std::vector<std::string> teachSummaryLines(const TeachSummary& s, std::size_t refused,
                                           double seconds) {
  char time[32];
  // The seconds are printed with two decimals: 3.14159 gives "3.14".
  std::snprintf(time, sizeof time, "%.2f", seconds);
  // Four lines: lines taken and skipped, replies by stage, what was filed and learned, then the
  // learned-phrase count after the teach, the count before it and the time.
  return {
      "Обучение окончено: строк взято " + number(s.said) + ", пропущено " + number(refused) + ".",
      "Ответы: на повтор " + number(s.byRepeat) + ", на грубость " + number(s.byRudeness) +
          ", по ключу " + number(s.byKeyword) + ", из памяти " + number(s.byMemory) + ".",
      "Записано в W1.Dat: " + number(s.filedW1) + ", в W2.Dat: " + number(s.filedW2) +
          "; новых ключей: " + number(s.keysLearned) +
          ", ответов добавлено: " + number(s.repliesAttached) + ".",
      "Загружено фраз выученных программой: " + std::to_string(s.learnedAfter) + " (было " +
          std::to_string(s.learnedBefore) + "). Время: " + time + " с.",
  };
}

std::string refusedLineText(const RefusedLine& line) {
  // A line that is not UTF-8 gets one message; any other skipped line gets one that names the
  // character Windows-1251 cannot hold.
  return "Строка " + number(line.number) +
         (line.notUtf8
              ? ": не в кодировке UTF-8, пропущена."
              : ": символа «" + line.character + "» нет в кодировке Windows-1251, пропущена.");
}

}  // namespace sobesednik
