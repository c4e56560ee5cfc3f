#include "rude_words.h"

#include <array>

namespace sobesednik {
namespace {

// Byte for byte, in Windows-1251; the comment shows each word as text.
constexpr std::array<std::string_view, 45> kRudeWordList = {
    "",                                      // 0: never scanned
    "\xC1\xCB\xDF\xC4\xC8",                  // 1: БЛЯДИ
    "\xC1\xCB\xDF\xC4\xDC",                  // 2: БЛЯДЬ
    "\xC1\xCE\xCB\xC2\xC0\xCD",              // 3: БОЛВАН
    "\xC2\xDB\xD0\xCE\xC4\xCA\xC8",          // 4: ВЫРОДКИ
    "\xC2\xDB\xD0\xCE\xC4\xCA\xCE\xCC",      // 5: ВЫРОДКОМ
    "\xC2\xDB\xD0\xCE\xC4\xCA\xD3",          // 6: ВЫРОДКУ
    "\xC2\xDB\xD0\xCE\xC4\xCE\xCA",          // 7: ВЫРОДОК
    "\xC5\xC1\xC0\xD2\xDC",                  // 8: ЕБАТЬ
    "\xC5\xC1\xCB\xC0\xCD",                  // 9: ЕБЛАН
    "\xC5\xC1\xCB\xCE",                      // 10: ЕБЛО
    "\xC4\xC5\xC1\xC8\xCB",                  // 11: ДЕБИЛ
    "\xC4\xD3\xD0\xC0",                      // 12: ДУРА
    "\xC4\xD3\xD0\xCE\xC9",                  // 13: ДУРОЙ
    "\xC4\xD3\xD0\xDB",                      // 14: ДУРЫ
    "\xCC\xC0\xCD\xC4\xC0",                  // 15: МАНДА
    "\xCC\xD0\xC0\xC7\xDC",                  // 16: МРАЗЬ
    "\xCC\xD3\xC4\xC0\xCA",                  // 17: МУДАК
    "\xCC\xD3\xC4\xC8\xCB\xC0",              // 18: МУДИЛА
    "\xCC\xD3\xC4\xC0\xC7\xC2\xCE\xCD",      // 19: МУДАЗВОН
    "\xCC\xD3\xC4\xCE\xC7\xC2\xCE\xCD",      // 20: МУДОЗВОН
    "\xCC\xD3\xD0\xCB\xCE",                  // 21: МУРЛО
    "\xCF\xC8\xC7\xC4",                      // 22: ПИЗД
    "\xCF\xC8\xC7\xC4\xC5\xD6",              // 23: ПИЗДЕЦ
    "\xCF\xD0\xC8\xC4\xD3\xD0\xCE\xCA",      // 24: ПРИДУРОК
    "\xD1\xCE\xD2\xD0\xD3",                  // 25: СОТРУ
    "\xD1\xD3\xCA\xC0",                      // 26: СУКА
    "\xD1\xD3\xCA\xC8",                      // 27: СУКИ
    "\xD1\xD3\xCA\xD3",                      // 28: СУКУ
    "\xD1\xD3\xD7\xCA\xC0",                  // 29: СУЧКА
    "\xD1\xD3\xD7\xCA\xC8",                  // 30: СУЧКИ
    "\xD2\xD0\xC0\xD5\xC0\xD2\xDC",          // 31: ТРАХАТЬ
    "\xD2\xD0\xC0\xD5\xCD\xD3\xD2\xC0\xDF",  // 32: ТРАХНУТАЯ
    "\xD2\xD0\xC0\xD5\xCD\xD3\xD2\xDB\xC9",  // 33: ТРАХНУТЫЙ
    "\xD3\xA8\xC1\xC8\xD9\xC5",              // 34: УЁБИЩЕ, Ё is 0xA8
    "\xD3\xA8\xC1\xC8\xD9\xD3",              // 35: УЁБИЩУ, Ё is 0xA8
    "\xD3\xD0\xCE\xC4",                      // 36: УРОД
    "\xD5\xC5\xD0"
    " ",  // 37: ХЕР, trailing space
    "\xD5\xC5\xD0"
    ",",  // 38: ХЕР,
    "\xD5\xC5\xD0"
    ".",  // 39: ХЕР.
    "\xD5\xC5\xD0"
    "!",  // 40: ХЕР!
    "\xD5\xC5\xD0"
    "?",                         // 41: ХЕР?
    "\xD5\xD3\xC8\xD1\xCE\xD1",  // 42: ХУИСОС
    "\xD5\xD3\xC9",              // 43: ХУЙ
    "\xD7\xD3\xD0\xCA",          // 44: ЧУРК
};

}  // namespace

std::span<const std::string_view> rudeWordList() {
  return kRudeWordList;
}

}  // namespace sobesednik
