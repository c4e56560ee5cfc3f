// Plain implementations of the engine's input line and transcript: a text
// value and a list of lines in memory. The terminal front end says its lines
// through them; tests and benchmarks use them in place of the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces.h"

namespace sobesednik {

// An input line that holds one text value.
class TextInputLine : public InputLine {
 public:
  std::string text() const override { return text_; }
  void clear() override { text_.clear(); }
  void set(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

// A transcript kept as a list of lines with their speakers.
class LineTranscript : public Transcript {
 public:
  void append(std::string_view line, Speaker speaker) override {
    lines.emplace_back(std::string(line), speaker);
  }
  std::size_t count() const override { return lines.size(); }
  std::string line(std::size_t i) const override {
    return i < lines.size() ? lines[i].first : std::string();
  }
  void clear() override { lines.clear(); }

  std::vector<std::pair<std::string, Speaker>> lines;
};

// A transcript that keeps only its last two lines, and counts them all: all
// a say command reads of it, for long runs without a screen.
class RecentTranscript : public Transcript {
 public:
  void append(std::string_view line, Speaker) override {
    lastButOne_ = std::move(last_);
    last_ = std::string(line);
    ++count_;
  }
  std::size_t count() const override { return count_; }
  std::string line(std::size_t i) const override {
    if (i + 1 == count_) return last_;
    if (i + 2 == count_) return lastButOne_;
    return {};
  }
  void clear() override {
    last_.clear();
    lastButOne_.clear();
    count_ = 0;
  }

 private:
  std::string last_;
  std::string lastButOne_;
  std::size_t count_ = 0;
};

}  // namespace sobesednik
