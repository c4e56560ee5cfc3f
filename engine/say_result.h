// What one say command did: the two lines it shows and where the reply came
// from, what it filed and what it learned.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// The stage that chose the reply of a say command.
enum class ReplySource { kNone, kRepeat, kRudeness, kKeyword, kMemory };

struct SayResult {
  std::string Phrase;  // the user's line as shown, in black
  std::string reply;   // LastReply as shown, in red
  ReplySource source = ReplySource::kNone;
  std::string_view filedIn;    // kW1Dat or kW2Dat when the input was filed; empty otherwise
  bool keyLearned = false;     // a new key line was added to Words.Dat
  bool replyAttached = false;  // the phrase was attached to the previous reply's key
};

}  // namespace sobesednik
