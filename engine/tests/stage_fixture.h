// A say command's values and state in a temporary Base folder, for running
// one stage at a time.
#pragma once

#include <string>

#include "base_lists.h"
#include "conversation_state.h"
#include "normalize.h"
#include "stage.h"
#include "test_support.h"
#include "upper_fold.h"

namespace sobesednik::testing {

class StageTest : public BaseFolderTest {
 protected:
  // The values of a say command for the raw input `utf8` (as typed), with
  // PrevReplyKey folded as normalization folds it.
  void typeInput(const std::string& utf8) {
    const std::string raw = cp(utf8);
    values.raw = raw;
    values.Phrase = normalizePhrase(raw);
    values.PhraseKey = upperFold(raw);
    upperFoldInPlace(state.PrevReplyKey);
  }
  // The previous reply, as the output step of the last command left it.
  void previousReply(const std::string& utf8) {
    state.PrevReply = cp(utf8);
    state.PrevReplyKey = cp(utf8);
  }

  StageContext context() { return {values, state, folder(), lists, random, result}; }

  SayValues values;
  ConversationState state;
  BaseLists lists;
  ScriptedRandom random;
  SayResult result;
};

}  // namespace sobesednik::testing
