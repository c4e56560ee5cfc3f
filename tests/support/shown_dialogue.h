// A reply engine and the dialogue that a front end would show from it, for
// tests: each completed say command adds its phrase and its reply, each idle
// remark one line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reply_engine.h"

namespace sobesednik::testing {

class ShownDialogue {
 public:
  ShownDialogue(BaseFolder& folder, RandomSource& random) : engine(folder, random) {}

  // The say command on `raw` (Windows-1251); throws what the engine throws,
  // and then shows nothing.
  std::optional<SayResult> say(const std::string& raw) {
    std::optional<SayResult> result = engine.say(raw);
    if (result) {
      lines.push_back(result->Phrase);
      lines.push_back(result->reply);
    }
    return result;
  }
  // One tick of the idle timer; throws what the engine throws.
  void idleTick() {
    if (std::optional<std::string> remark = engine.idleTick()) lines.push_back(*remark);
  }
  void newDialogue() {
    lines.clear();
    engine.newDialogue();
  }

  std::size_t count() const { return lines.size(); }
  // Line i as shown; "" at or beyond count().
  std::string line(std::size_t i) const { return i < lines.size() ? lines[i] : std::string(); }

  ReplyEngine engine;
  std::vector<std::string> lines;
};

}  // namespace sobesednik::testing
