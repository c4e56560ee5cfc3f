// make_scale_base: writes a generated phrase base for scale measurements.
//
// Usage: make_scale_base <folder> <key lines> <memory lines>
//
// Makes <folder>/Base with Words.Dat of a header line and <key lines> key
// lines, W1.Dat and W2.Dat of <memory lines> phrases each, all RTF as the
// system saves them, and Povtor.Dat, X.Dat and Pause.Dat of a few lines.
// Line 0 of W2.Dat is the lower-case text of the middle key, so that a reply
// drawn from there is a key to which the next input is attached. The same
// arguments give the same files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base_folder.h"
#include "russian_text.h"

namespace {

// The lower-case form of a Windows-1251 key (Russian capitals only).
std::string lowerCase(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xC0 && b < 0xE0) c = static_cast<char>(b + 0x20);
    if (b == 0xA8) c = static_cast<char>(0xB8);
  }
  return text;
}

bool parseCount(const char* text, std::size_t& count) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || value == 0) return false;
  count = static_cast<std::size_t>(value);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace sobesednik;
  std::size_t keyLines = 0;
  std::size_t memoryLines = 0;
  if (argc != 4 || !parseCount(argv[2], keyLines) || !parseCount(argv[3], memoryLines)) {
    std::fprintf(stderr, "usage: make_scale_base <folder> <key lines> <memory lines>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder / "Base");
  BaseFolder base(std::filesystem::absolute(folder).string());
  try {
    std::vector<std::string> words = bench::makeWordsLines(keyLines);
    const std::string& middle = words[1 + keyLines / 2];
    std::vector<std::string> w2 = bench::makePhraseLines(memoryLines, 3);
    w2[0] = lowerCase(middle.substr(0, middle.find('^', 1)));
    base.saveLines("Base\\Words.Dat", words);
    words = {};
    base.saveLines("Base\\W1.Dat", bench::makePhraseLines(memoryLines, 2));
    base.saveLines("Base\\W2.Dat", w2);
    base.saveLines("Base\\Povtor.Dat", bench::makePhraseLines(10, 4));
    base.saveLines("Base\\X.Dat", bench::makePhraseLines(10, 5));
    base.saveLines("Base\\Pause.Dat", bench::makePhraseLines(10, 6));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_scale_base: %s\n", e.what());
    return 1;
  }
  return 0;
}
