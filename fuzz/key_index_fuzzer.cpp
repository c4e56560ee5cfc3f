// The key index against the line-by-line searches it stands in for: the
// input is a program of changes to a list of Words.Dat lines, made through
// the index (add, remove, replace) or past it (a line added or replaced on the
// list alone, the lines loaded anew), and of questions (keywordLine,
// keyLine), each asked of the index and of firstKeywordLine / firstKeyLine.
// Any difference stops the run.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "key_index.h"
#include "key_search.h"
#include "line_list.h"

namespace {

using sobesednik::KeyIndex;
using sobesednik::LineList;
using sobesednik::fuzz::quoted;

// The program's bytes, read one at a time; 0 once they are used up.
class Program {
 public:
  Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : next() % n; }

  // A text of up to `most` bytes from a small alphabet, so that keys repeat
  // and stand inside one another; now and then a "^" or a ";". Letters and
  // characters that are none (the space, "^", ";") both come often, so keys
  // with a space at an end, whole-word keys, meet inputs whose words start
  // and end in every way.
  std::string text(std::size_t most) {
    static constexpr char kLetters[] = {'A', 'B', 'C', ' ', 'A', 'B', '^', ';'};
    std::string s;
    for (std::size_t n = below(most + 1); n > 0; --n) s.push_back(kLetters[next() % 8]);
    return s;
  }
  // A line of Words.Dat: a key line with replies or without, or any text.
  std::string line() {
    switch (next() % 4) {
      case 0:
      case 1:
        return text(4) + "^" + text(6) + ";";
      case 2:
        return text(4) + "^";
      default:
        return text(8);
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string shown(std::optional<std::size_t> line) {
  return line ? std::to_string(*line) : "none";
}

void ask(KeyIndex& index, const LineList& lines, const std::string& question, bool keyword) {
  const std::optional<std::size_t> got =
      keyword ? index.keywordLine(question) : index.keyLine(question);
  const std::optional<std::size_t> expected = keyword
                                                  ? sobesednik::firstKeywordLine(lines, question)
                                                  : sobesednik::firstKeyLine(lines, question);
  if (got == expected) return;
  std::string listed;
  for (const std::string& line : lines.lines()) listed += "\n  " + quoted(line);
  sobesednik::fuzz::fail((keyword ? "keywordLine(" : "keyLine(") + quoted(question) +
                         "): " + shown(got) + ", line by line " + shown(expected) +
                         "; the lines:" + listed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Program program(data, size);
  LineList lines;
  KeyIndex index(lines);
  for (std::size_t n = program.below(8); n > 0; --n) lines.add(program.line());
  while (!program.done()) {
    // A few dozen lines hold every shape of chain and keep each run fast.
    const bool full = lines.count() >= 48;
    switch (program.next() % 9) {
      case 0:
        if (full) {
          index.remove(program.below(lines.count()));
        } else {
          index.add(program.line());
        }
        break;
      case 1:
        index.remove(program.below(lines.count() + 1));
        break;
      case 2: {
        const std::size_t at = program.below(lines.count() + 1);
        // Now and then a copy of another line, whose key then stands twice.
        const bool copy = lines.count() > 0 && program.next() % 2 == 0;
        index.replace(at, copy ? lines.line(program.below(lines.count())) : program.line());
        break;
      }
      case 3:
        if (!full) lines.add(program.line());  // past the index
        break;
      case 4:
        lines.replace(program.below(lines.count() + 1), program.line());  // past the index
        break;
      case 5:
        lines.assign(lines.lines(), std::nullopt);  // loaded anew
        break;
      case 6:
      case 7:
        ask(index, lines, program.text(24), true);
        break;
      case 8:
        ask(index, lines, program.text(200), true);  // long: searched line by line
        break;
      default:
        ask(index, lines, program.text(4), false);
        break;
    }
  }
  return 0;
}
