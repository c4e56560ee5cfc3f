// What one say command did: the two lines it shows and where the reply came
// from, what it filed and what it learned.
#pragma once

#include <string>

#include "lesson.h"
#include "reply_origin.h"

namespace sobesednik {

struct SayResult {
  std::string Phrase;  // the user's line as shown, in black
  std::string reply;   // LastReply as shown, in red
  ReplySource source = ReplySource::kNone;
  ReplyOrigin origin;  // where the reply came from
  Lesson lesson;       // what the command added to the phrase base
};

}  // namespace sobesednik
