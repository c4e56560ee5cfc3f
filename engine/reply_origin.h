// Where a reply came from: the stage that chose it, the Base file and line it
// was drawn from and, for a key's reply, the key and where the input held
// it. Enough to tell a person why the reply came, and to find the reply again
// by content to remove it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reply_blanks.h"

namespace sobesednik {

// The stage that chose a reply (kIdle: an idle remark, no say command).
enum class ReplySource { kNone, kRepeat, kRudeness, kKeyword, kMemory, kIdle };

struct ReplyOrigin {
  ReplySource source = ReplySource::kNone;
  std::string_view file;            // the Base file drawn from (base_names.h); empty for none
  std::optional<std::size_t> line;  // the line drawn; nullopt when the file had none
  std::string lineText;             // that line as it stood when it was drawn
  std::string key;                  // a key's reply: the key
  std::size_t keyAt = 0;            // a key's reply: where its word starts in the input
  std::size_t heldLength = 0;       // how much of the input the key takes in, a name included
  std::string written;              // a key's reply as the line holds it, blanks unfilled
  std::vector<FilledBlank> blanks;  // the blanks of the reply and what filled them
  std::string nameFrom;             // the phrase of this conversation that named the user
                                    // whose name fills «{имя}»; empty: Name.Dat named them
};

}  // namespace sobesednik
