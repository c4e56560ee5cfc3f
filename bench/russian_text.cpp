/*
 * Generates repeatable Russian benchmark text as Windows-1251 bytes. Each public function builds a
 * fresh Generator from its seed: a Mersenne Twister plus a word list converted from UTF-8. The
 * function then draws words and sentences from it in a fixed order, so the same count and seed
 * always give the same lines.
 */
#include "russian_text.h"

#include <random>
#include <span>
#include <string_view>

#include "cp1251.h"

namespace sobesednik::bench {
namespace {

constexpr std::string_view kWords[] = {
    "привет",    "как",    "дела",    "сегодня",    "погода",     "хорошая",  "музыка",
    "слушать",   "люблю",  "фильм",   "книга",      "читать",     "работа",   "учёба",
    "мечта",     "друг",   "семья",   "вечером",    "утром",      "прогулка", "солнце",
    "дождь",     "зима",   "лето",    "знаешь",     "думаю",      "правда",   "интересно",
    "конечно",   "может",  "быть",    "очень",      "немного",    "всегда",   "никогда",
    "почему",    "потому", "что",     "где",        "когда",      "завтра",   "вчера",
    "кошка",     "собака", "море",    "горы",       "город",      "дорога",   "компьютер",
    "программа", "вопрос", "ответ",   "разговор",   "время",      "жизнь",    "счастье",
    "радость",   "грусть", "спасибо", "пожалуйста", "здравствуй", "пока",     "увидимся",
    "ужин",
};

constexpr std::string_view kTextWords[] = {
    "трамвай",    "черника",  "фонарь",   "сосед",       "лестница",   "варенье",    "конверт",
    "подоконник", "шарф",     "ведро",    "колокольчик", "тропинка",   "ремонт",     "будильник",
    "чердак",     "самовар",  "пирог",    "калитка",     "скамейка",   "крыльцо",    "огурец",
    "тетрадь",    "карандаш", "зонтик",   "почтальон",   "электричка", "квартира",   "балкон",
    "вишня",      "малина",   "щука",     "рыбак",       "кладовка",   "сарай",      "ковёр",
    "старый",     "новый",    "зелёный",  "синий",       "тёплый",     "узкий",      "высокий",
    "деревянный", "железный", "лёгкий",   "пёстрый",     "тихий",      "громкий",    "мокрый",
    "принёс",     "унёс",     "покрасил", "починил",     "нашёл",      "потерял",    "купил",
    "повесил",    "поставил", "открыл",   "закрыл",      "испёк",      "сварил",     "собрал",
    "около",      "возле",    "над",      "под",         "за",         "из-за",      "через",
    "во",         "дворе",    "саду",     "сторожке",    "подвале",    "мастерской", "поезде",
};

std::vector<std::string> cp1251Words(std::span<const std::string_view> source) {
  std::vector<std::string> words;
  for (std::string_view w : source) words.push_back(*utf8ToCp1251(w));
  return words;
}

std::vector<std::string> cp1251Words() {
  return cp1251Words(kWords);
}

// Raises a Windows-1251 lower-case byte: bytes from 0xE0 up move down by 0x20, and 0xB8 becomes
// 0xA8. Digits, spaces and punctuation pass through unchanged, which is why a whole key with its
// number can be raised byte by byte.
char upper(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 0xE0) return static_cast<char>(b - 0x20);
  if (b == 0xB8) return static_cast<char>(0xA8);
  return c;
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed), words_(cp1251Words()) {}
  Generator(std::uint32_t seed, std::vector<std::string> words)
      : random_(seed), words_(std::move(words)) {}

  std::string word() { return words_[pick(words_.size())]; }

  std::string sentence() {
    std::string s;
    // Three to nine words, since pick(7) yields 0 through 6.
    std::size_t n = 3 + pick(7);
    for (std::size_t i = 0; i < n; ++i) {
      // About one gap in eight becomes a comma.
      if (i > 0) s += pick(8) == 0 ? ", " : " ";
      s += word();
    }
    s[0] = upper(s[0]);
    // '.' is twice as likely as '?' or '!'.
    static constexpr char kEnds[] = {'.', '.', '?', '!'};
    s += kEnds[pick(4)];
    return s;
  }

  // Uniform over 0 to n-1 inclusive; n must be at least 1.
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> words_;
};

}  // namespace

std::vector<std::string> makeWordsLines(std::size_t count, std::uint32_t seed) {
  Generator g(seed);
  std::vector<std::string> lines;
  // One extra slot for the header line, which always comes first, so the result holds count + 1
  // lines.
  lines.reserve(count + 1);
  lines.push_back(*utf8ToCp1251("Словарь Собеседника"));
  for (std::size_t i = 0; i < count; ++i) {
    std::string key;
    std::size_t words = 1 + g.pick(3);
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) key += ' ';
      key += g.word();
    }
    key += ' ';
    // Two keys with the same words still differ by index, e.g. "КОТ 4" and "КОТ 9".
    key += std::to_string(i);  // keeps the keys distinct
    for (char& c : key) c = upper(c);
    std::string line = key + "^";
    std::size_t replies = 1 + g.pick(4);
    // Every reply, the last included, ends in ';', as in "КЛЮЧ 0^Reply.;Reply?;".
    for (std::size_t r = 0; r < replies; ++r) line += g.sentence() + ";";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> makePhraseLines(std::size_t count, std::uint32_t seed) {
  Generator g(seed);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string s = g.sentence();
    // Lowers only a first byte from 0xC0 through 0xDF by adding 0x20, undoing the capital that
    // sentence() gave it; any other byte is kept.
    s[0] = static_cast<char>(static_cast<unsigned char>(s[0]) >= 0xC0 &&
                                     static_cast<unsigned char>(s[0]) < 0xE0
                                 ? static_cast<unsigned char>(s[0]) + 0x20
                                 : static_cast<unsigned char>(s[0]));
    // About one phrase in three loses its end mark, as a user may type it without one.
    if (g.pick(3) == 0) s.pop_back();
    lines.push_back(std::move(s));
  }
  return lines;
}

std::vector<std::string> makeTextLines(std::size_t count, std::uint32_t seed) {
  // Same sentence shape as makePhraseLines, but from the kTextWords vocabulary, keeping the
  // capital and end mark.
  Generator g(seed, cp1251Words(kTextWords));
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) lines.push_back(g.sentence());
  return lines;
}

}  // namespace sobesednik::bench
