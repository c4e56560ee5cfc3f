// The fold of a search: every letter of the Windows-1251 alphabet, Russian
// and Latin, in either case, folds to one capital, Ё and ё to Е; every other
// byte stays. The keyword stage's fold is not changed by it.
#include "search_fold.h"

#include <gtest/gtest.h>

#include "normalize.h"
#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

using testing::cp;

TEST(SearchFoldTest, EveryByte) {
  const std::string russian =
      cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  const std::string russianFolded =
      cp("АБВГДЕЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯАБВГДЕЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  const std::string latin = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string latinFolded = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int expected[256];
  for (int b = 0; b < 256; ++b) expected[b] = b;
  for (std::size_t i = 0; i < russian.size(); ++i)
    expected[static_cast<unsigned char>(russian[i])] = static_cast<unsigned char>(russianFolded[i]);
  for (std::size_t i = 0; i < latin.size(); ++i)
    expected[static_cast<unsigned char>(latin[i])] = static_cast<unsigned char>(latinFolded[i]);
  for (int b = 0; b < 256; ++b) {
    const char folded = searchFold(static_cast<char>(b));
    EXPECT_EQ(static_cast<unsigned char>(folded), expected[b]) << "byte 0x" << std::hex << b;
    EXPECT_EQ(searchFold(folded), folded) << "byte 0x" << std::hex << b << " folded twice";
  }
  EXPECT_EQ(searchFold(cp("Hello, ёжик!")), cp("HELLO, ЕЖИК!"));
  EXPECT_EQ(upperFold(cp("hello, ёжик")), cp("hello, ЁЖИК")) << "the keyword stage's fold stays";
}

// The shown form of a stored input holds a text exactly when the input
// holds it or shownEndHolds says so.
TEST(SearchFoldTest, ShownEndHoldsWhatTheShownFormHoldsBeyondTheInput) {
  const struct {
    const char* input;
    const char* probe;
    bool holds;
  } cases[] = {
      {"синий трактор едет", "Синий трактор едет.", true},
      {"синий трактор едет", "ЕДЕТ.", true},
      {"синий трактор едет,", "едет.", true},
      {"синий трактор едет,", "едет,.", false},
      {"синий трактор едет!", "едет!.", false},
      {"синий трактор едет.", "едет..", false},
      {"синий трактор едет", "трактор.", false},
      {"синий трактор едет", "едет", false},
      {",", ".", true},
      {"", ".", false},
  };
  for (const auto& c : cases) {
    const std::string folded = searchFold(cp(c.input));
    const std::string probe = searchFold(cp(c.probe));
    EXPECT_EQ(shownEndHolds(folded, probe), c.holds) << c.input << " / " << c.probe;
    const bool shownHolds =
        searchFold(normalizePhrase(cp(c.input))).find(probe) != std::string::npos;
    const bool inputHolds = folded.find(probe) != std::string::npos;
    EXPECT_EQ(shownHolds, inputHolds || c.holds) << c.input << " / " << c.probe;
  }
}

}  // namespace
}  // namespace sobesednik
