// The conversation state: what carries over from one say command to the next.
#pragma once

#include <string>

namespace sobesednik {

// Lives as long as the engine and is never saved. The three texts are only
// ever overwritten, never cleared.
struct ConversationState {
  std::string LastReply;     // the last thing the system said (reply or idle remark)
  std::string PrevReply;     // the reply of the last completed say command, as shown
  std::string PrevReplyKey;  // the same, folded to capitals at the next say command
  int IdleCount = 0;         // idle ticks since the last say command or idle remark
  // The name that a key of this conversation learned last, and the phrase,
  // as shown, that named it: where a reply's «{имя}» came from.
  std::string learnedName;
  std::string learnedNameFrom;
};

}  // namespace sobesednik
