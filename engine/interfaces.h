// What the reply engine needs from the window: the input line, the transcript
// and a random source. Tests give plain implementations of each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sobesednik {

// The single-line input where the user types a phrase (Windows-1251 bytes).
class InputLine {
 public:
  virtual ~InputLine() = default;
  virtual std::string text() const = 0;  // the text as typed
  virtual void clear() = 0;              // sets the text to empty
};

// Colour of a transcript line: the user's lines are black (0, 0, 0), the
// system's red (255, 0, 0).
enum class Speaker { kUser, kSystem };

// The visible conversation: an ordered list of lines, numbered from 0, each
// one logical line whatever its width on screen.
class Transcript {
 public:
  virtual ~Transcript() = default;
  virtual void append(std::string_view line, Speaker speaker) = 0;
  virtual std::size_t count() const = 0;
  virtual std::string line(std::size_t i) const = 0;  // "" at or beyond count()
  virtual void clear() = 0;
};

// A uniform random generator that can be reseeded from the clock.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseed() = 0;
  // The reseed at the start of a say command; by default the same as
  // reseed(). A source may keep the draws of say commands apart from those
  // of the idle timer.
  virtual void beginSay() { reseed(); }
  // A uniform whole number from 0 to n - 1; 0 when n is 0.
  virtual std::size_t below(std::size_t n) = 0;
};

}  // namespace sobesednik
