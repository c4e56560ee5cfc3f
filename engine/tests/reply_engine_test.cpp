/*
 * Drives ReplyEngine through say commands, idle ticks and new dialogues over the starter base
 * folder, checking the transcript, the engine state and the base files after each step.
 * ScriptedRandom hands out scripted draws in order and records each requested range and reseed, so
 * a test scripts exactly the draws a command takes. The fixture keeps shown as the transcript a
 * window would display: say adds the phrase and reply, idleTick adds a remark, and newDialogue
 * clears it while the engine keeps its state. The parameterized failure tests break one base file
 * and check that the failed command leaves state, transcript and earlier files as they were.
 */
#include "reply_engine.h"
#include "base_names.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "counting_env.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;

// A line of the dialogue as shown: its text and whether the system said it.
enum class Speaker { kUser, kSystem };
using Line = std::pair<std::string, Speaker>;
// Builds a user transcript line, converting the UTF-8 text with cp so it compares equal to the
// phrase the engine returns.
Line user(const char* utf8) {
  return {cp(utf8), Speaker::kUser};
}
Line system(const char* utf8) {
  return {cp(utf8), Speaker::kSystem};
}

// random is declared before engine, so it is constructed before the engine is initialized with it.
// The tests rely on the starter base holding «Да.» in W1.Dat, «Ну и?» in W2.Dat and only the
// header «Фразы» in Words.Dat, as their readBase checks show.
class ReplyEngineTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
  }
  // Types `utf8` and runs the say command with the given draws, all of which
  // it must take; the lines it returns are shown.
  SayResult say(const char* utf8, std::vector<std::size_t> draws = {0}) {
    // The script replaces any draws left over from an earlier call.
    random.script(std::move(draws));
    std::optional<SayResult> result = engine.say(cp(utf8));
    // A leftover draw means the command took fewer draws than the test scripted.
    EXPECT_EQ(random.left(), 0u) << utf8;
    // On nullopt the failure is recorded and an empty SayResult comes back, so the calling test
    // can go on.
    if (!result) {
      ADD_FAILURE() << utf8 << ": nothing said";
      return {};
    }
    // The user line shows the normalized Phrase, not the typed text: «привет» is shown as
    // «Привет.».
    shown.push_back({result->Phrase, Speaker::kUser});
    shown.push_back({result->reply, Speaker::kSystem});
    return *result;
  }
  // Runs the say command expecting it to fail with `error`.
  void sayFails(const char* utf8, std::vector<std::size_t> draws, const char* error) {
    random.script(std::move(draws));
    // Nothing is added to shown here, because a failed command must leave the transcript as it
    // was.
    testing::expectBaseFileError([&] { engine.say(cp(utf8)); }, error, utf8);
  }
  // One idle tick; a remark it makes is shown.
  void idleTick() {
    // A tick that makes no remark adds nothing to the transcript.
    if (std::optional<std::string> remark = engine.idleTick())
      shown.push_back({*remark, Speaker::kSystem});
  }
  void idleTicks(int n) {
    for (int i = 0; i < n; ++i) {
      // Each tick draws a threshold of one more than the draw, so 59 gives 60. Fewer than 60 ticks
      // after the last command therefore make no remark, and each tick also reseeds once, which
      // the reseed count in OutputStep relies on.
      random.script({59});  // threshold 60
      idleTick();
    }
  }
  // «Новый диалог».
  void newDialogue() {
    // The transcript is cleared so the repeat check sees no earlier lines. The engine's state
    // survives, as NewDialogueKeepsTheState shows.
    shown.clear();
    engine.newDialogue();
  }

  std::vector<Line> shown;  // the dialogue as a window would show it
  ScriptedRandom random;
  ReplyEngine engine{folder(), random};
};

// The base folder is removed to show that an empty input opens no file; it also neither reseeds
// nor draws.
TEST_F(ReplyEngineTest, EmptyInputStartsNothing) {
  removeBaseFolder();
  EXPECT_EQ(engine.say(""), std::nullopt);
  EXPECT_EQ(random.reseeds, 0);
  EXPECT_TRUE(random.requests.empty());
}

TEST_F(ReplyEngineTest, OutputStep) {
  // Three ticks and one command give 1 + 3 reseeds.
  idleTicks(3);
  say("привет");
  EXPECT_EQ(random.reseeds, 1 + 3);
  EXPECT_EQ(shown, (std::vector<Line>{user("Привет."), system("Ну и?")}));
  EXPECT_EQ(engine.state().LastReply, cp("Ну и?"));
  EXPECT_EQ(engine.state().PrevReply, cp("Ну и?"));
  // PrevReplyKey is still unfolded here. The failure tests find it folded to «НУ И?» after a
  // failed next command, so the next command folds it before any step that can fail.
  EXPECT_EQ(engine.state().PrevReplyKey, cp("Ну и?")) << "folded only at the next command";
  EXPECT_EQ(engine.state().IdleCount, 0);
}

// With no previous reply, the first command neither files its input nor learns a key, and both
// files stay byte for byte the same.
TEST_F(ReplyEngineTest, FirstCommandFilesAndLearnsNothing) {
  const std::string words = rawBase("Words.Dat");
  const std::string w2 = rawBase("W2.Dat");
  say("привет");
  EXPECT_EQ(rawBase("Words.Dat"), words);
  EXPECT_EQ(rawBase("W2.Dat"), w2);
}

// A repeat compares the new Phrase with the line before the last in the transcript. Case, a typed
// full stop and a final comma all normalize away, but «!» stays a different end mark. The last row
// shows the repeat check winning over rudeness for the same input.
TEST_F(ReplyEngineTest, Repeats) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    bool repeat;
  } cases[] = {
      {"same input", "привет", "привет", true},
      {"capital first letter", "привет", "Привет", true},
      {"full stop typed", "привет", "привет.", true},
      {"final comma", "привет", "привет,", true},
      {"other end mark", "привет", "привет!", false},
      {"rude repeat answered as a repeat", "ты дура", "ты дура", true},
  };
  // newDialogue empties the transcript, so each case's first say cannot itself count as a repeat
  // of the case before.
  for (const Case& c : cases) {
    newDialogue();
    say(c.first);
    say(c.second);
    EXPECT_EQ(shown.back().first == cp("Ты повторяешься."), c.repeat) << c.name;
  }
}

// After a remark, the line before the last is the reply «Ну и?» rather than the user's «Привет.».
// Typing the reply counts as a repeat, while typing «привет» again does not.
TEST_F(ReplyEngineTest, AfterAnIdleRemarkThePreviousReplyIsRepeated) {
  struct Case {
    const char* name;
    const char* input;
    const char* reply;
  } cases[] = {
      {"the reply before the remark is a repeat", "ну и?", "Ты повторяешься."},
      {"the previous input is not", "привет", "Ну и?"},
  };
  for (const Case& c : cases) {
    newDialogue();
    say("привет");  // reply «Ну и?»
    idleTicks(39);
    // Draw 39 gives threshold 40, which the fortieth tick reaches; draw 0 then picks the remark
    // «Скучно.».
    random.script({39, 0});  // tick 40 draws the threshold 40: the remark «Скучно.»
    idleTick();
    // The transcript should hold the user's phrase, the reply and the remark.
    ASSERT_EQ(shown.size(), 3u) << c.name;
    say(c.input);
    EXPECT_EQ(shown.back(), system(c.reply)) << c.name;
  }
}

// A lone idle remark after a new dialogue is no line before the last.
TEST_F(ReplyEngineTest, NoRepeatWithFewerThanTwoLines) {
  // The remark equals the Phrase of «привет», yet with only one line in the transcript there is no
  // line before the last to repeat.
  writeBase("Pause.Dat", {"Привет."});
  newDialogue();
  idleTicks(39);
  random.script({39, 0});
  idleTick();
  ASSERT_EQ(shown, std::vector<Line>{system("Привет.")});
  say("привет");
  EXPECT_EQ(shown.back(), system("Ну и?"));
}

TEST_F(ReplyEngineTest, NewDialogueKeepsTheState) {
  say("привет");  // reply «Ну и?»
  newDialogue();
  // The state kept from the first command makes the previous reply the question «Ну и?». The input
  // is therefore filed in W1.Dat and its key is learned with no replies.
  say("привет");  // not a repeat; filed in W1 after the question «Ну и?»
  EXPECT_EQ(shown, (std::vector<Line>{user("Привет."), system("Ну и?")}));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "привет"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^"}));
}

TEST_F(ReplyEngineTest, KeywordReplyIsNeitherFiledNorLearned) {
  writeBase("Words.Dat", {"Фразы", "ПРИВЕТ^Здравствуй!;"});
  say("привет");
  say("привет всем");
  EXPECT_EQ(shown.back(), system("Здравствуй!"));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да."}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну и?"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;"}));
}

// «дурак» holds a rude word, and the empty X.Dat gives an empty reply. With PrevReply empty,
// «пока» then files and learns nothing, just like a first command.
TEST_F(ReplyEngineTest, EmptyReplyMakesTheNextCommandLikeTheFirst) {
  writeBase("X.Dat", {});
  say("привет");
  say("дурак");
  EXPECT_EQ(shown.back(), std::make_pair(std::string(), Speaker::kSystem));
  EXPECT_EQ(engine.state().PrevReply, "");
  say("пока");
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да."}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну и?"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы"}));
}

// The system says X, the user answers Y, and a later phrase that holds X is
// answered with Y; the files are checked after every step.
TEST_F(ReplyEngineTest, LearnsFromADialogue) {
  // «Отлично.» becomes W1.Dat's first line, which draw 0 picks for a question.
  writeBase("W1.Dat", {"Отлично."});

  say("привет", {0});  // first command: reply «Ну и?», nothing filed
  EXPECT_EQ(shown.back(), system("Ну и?"));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы"}));

  // The rows show the rules. An input ending in «?» takes its reply from W1.Dat, and any other
  // input takes it from W2.Dat. The input is filed in W1.Dat when the previous reply was a
  // question, and in W2.Dat when it was not. Each filed input also adds its PhraseKey as a key
  // with no replies.
  say("как дела?", {0});  // after a question: filed in W1, key learned
  EXPECT_EQ(shown.back(), system("Отлично."));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Отлично.", "как дела?"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "КАК ДЕЛА?^"}));

  // The previous reply «Отлично.» is not a question, so this input goes to W2.Dat. Draw 1 picks
  // W1.Dat's second line, «как дела?».
  say("что нового?", {1});  // the system asks «как дела?»
  EXPECT_EQ(shown.back(), system("как дела?"));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну и?", "что нового?"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "КАК ДЕЛА?^", "ЧТО НОВОГО?^"}));

  // The previous reply «как дела?» folds to the key КАК ДЕЛА?, and the input's Phrase «Нормально.»
  // is attached to it as a reply. The updated key line ends up last, after the newly learned key
  // НОРМАЛЬНО.
  say("нормально", {0});  // the answer is attached to «КАК ДЕЛА?»
  EXPECT_EQ(shown.back(), system("Ну и?"));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Отлично.", "как дела?", "нормально"}));
  EXPECT_EQ(readBase("Words.Dat"),
            cpLines({"Фразы", "ЧТО НОВОГО?^", "НОРМАЛЬНО^", "КАК ДЕЛА?^Нормально.;"}));

  // The keyword stage finds КАК ДЕЛА? inside the folded input and draws over its single reply.
  // Because it is a keyword reply, no file changes.
  say("а у тебя как дела?", {0});
  EXPECT_EQ(shown.back(), system("Нормально."));
  EXPECT_EQ(random.requests.back(), 1u) << "drawn over the one reply";
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Отлично.", "как дела?", "нормально"}));
  EXPECT_EQ(readBase("Words.Dat"),
            cpLines({"Фразы", "ЧТО НОВОГО?^", "НОРМАЛЬНО^", "КАК ДЕЛА?^Нормально.;"}));
}

// Words.Dat is replaced between commands. The new key ПОКА^ is appended after the file's current
// line «Заново», and the two keys learned earlier are not written back.
TEST_F(ReplyEngineTest, LearnsFromAnUnchangedFileWithoutParsingItAgain) {
  say("привет");
  say("как дела?");
  say("что нового?");
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "КАК ДЕЛА?^", "ЧТО НОВОГО?^"}));
  writeBase("Words.Dat", {"Заново"});  // another program rewrites it
  say("пока");
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Заново", "ПОКА^"}));
}

// How a failure case breaks its file: by deleting it, or by making it read-only.
enum class Break { kRemove, kReadOnly };

// draws lists the draws the command takes before it fails, and error is the exact message the
// command must throw.
struct FailureCase {
  const char* name;  // also the test's name
  Break how;
  const char* file;
  const char* input;
  std::vector<std::size_t> draws;
  const char* error;
  std::vector<std::string> w1After;     // empty: not checked
  std::vector<std::string> wordsAfter;  // empty: not checked
};

// Lets gtest print a parameter by its case name in failure output.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplyEngineFailureTest : public ReplyEngineTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// Each command follows «привет», answered «Ну и?», a question, so an input
// that gets as far as filing goes to W1.Dat.
TEST_P(ReplyEngineFailureTest, FailedCommandLeavesStateAndTranscript) {
  // The setup leaves the previous reply «Ну и?» and two idle ticks, which the expectations below
  // check are untouched.
  const FailureCase& c = GetParam();
  say("привет");
  idleTicks(2);
  if (c.how == Break::kRemove) removeBase(c.file);
  if (c.how == Break::kReadOnly) makeReadOnly(c.file);
  const auto linesBefore = shown;
  sayFails(c.input, c.draws, c.error);
  EXPECT_EQ(shown, linesBefore);
  // A failed command does not reset the idle count.
  EXPECT_EQ(engine.state().IdleCount, 2);
  EXPECT_EQ(engine.state().PrevReply, cp("Ну и?"));
  // The fold of PrevReplyKey to «НУ И?» stays in place even though the command failed.
  EXPECT_EQ(engine.state().PrevReplyKey, cp("НУ И?")) << "folded in place";
  if (!c.w1After.empty()) {
    EXPECT_EQ(readBase("W1.Dat"), cpLines(c.w1After));
  }
  if (!c.wordsAfter.empty()) {
    EXPECT_EQ(readBase("Words.Dat"), cpLines(c.wordsAfter));
  }
}

INSTANTIATE_TEST_SUITE_P(EachBaseFile, ReplyEngineFailureTest,
                         ::testing::Values(FailureCase{"PovtorMissingAtARepeat",
                                                       Break::kRemove,
                                                       "Povtor.Dat",
                                                       "привет",
                                                       {},
                                                       "Cannot open file Base\\Povtor.Dat",
                                                       {"Да."},
                                                       {"Фразы"}},
                                           FailureCase{"XMissingAtARudePhrase",
                                                       Break::kRemove,
                                                       "X.Dat",
                                                       "урод",
                                                       {},
                                                       "Cannot open file Base\\X.Dat",
                                                       {"Да."},
                                                       {"Фразы"}},
                                           FailureCase{"WordsMissingAtTheKeywordStage",
                                                       Break::kRemove,
                                                       "Words.Dat",
                                                       "пока",
                                                       {},
                                                       "Cannot open file Base\\Words.Dat",
                                                       {"Да."},
                                                       {}},
                                           FailureCase{"W2MissingAsReplyFile",
                                                       Break::kRemove,
                                                       "W2.Dat",
                                                       "пока",
                                                       {},
                                                       "Cannot open file Base\\W2.Dat",
                                                       {"Да."},
                                                       {"Фразы"}},
                                           FailureCase{"W1MissingAsReplyFile",
                                                       Break::kRemove,
                                                       "W1.Dat",
                                                       "кто ты?",
                                                       {},
                                                       "Cannot open file Base\\W1.Dat",
                                                       {},
                                                       {"Фразы"}},
                                           FailureCase{"W1ReadOnlyAsTarget",
                                                       Break::kReadOnly,
                                                       "W1.Dat",
                                                       "пока",
                                                       {0},
                                                       "Cannot create file Base\\W1.Dat",
                                                       {"Да."},
                                                       {"Фразы"}},
                                           FailureCase{"WordsReadOnlyAtLearningKeepsTheFiledInput",
                                                       Break::kReadOnly,
                                                       "Words.Dat",
                                                       "пока",
                                                       {0},
                                                       "Cannot create file Base\\Words.Dat",
                                                       {"Да.", "пока"},
                                                       {"Фразы"}}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           // Each instance is named after its case, so a failing case shows by
                           // name.
                           return std::string(info.param.name);
                         });

// Words.Dat starts with the key НУ И?, so the reply «Ну и?» of the first command has a key to
// receive an attached reply.
TEST_F(ReplyEngineTest, FailingAttachKeepsTheNewKeyAndTheFiledInput) {
  testing::CountingEnv& io = this->io();
  ReplyEngine counted(folder(), random);
  writeBase("Words.Dat", {"Фразы", "НУ И?^"});
  random.script({0});
  counted.say(cp("привет"));  // first command: reply «Ну и?», nothing filed or learned
  // failingSave = 2 makes the second save throw. saves == 2 confirms that the throw came on that
  // save. W1.Dat and the new key ПОКА^ show what was written before it, and PrevReply stays «Ну
  // и?».
  io.failingSave = 2;         // the attach, after the new key was saved
  random.script({0});
  EXPECT_THROW(counted.say(cp("пока")), BaseFileError);
  EXPECT_EQ(io.saves, 2);
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "пока"}));
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^", "ПОКА^"}));
  EXPECT_EQ(counted.state().PrevReply, cp("Ну и?"));
}

// Each command reports where its reply came from, where its input was filed
// and what it learned.
TEST_F(ReplyEngineTest, ReportsWhatEachCommandDid) {
  const struct {
    const char* input;
    ReplySource reply;
    std::string_view filedIn;
    bool keyLearned;
    bool replyAttached;
  } commands[] = {
      {"привет", ReplySource::kMemory, "", false, false},          // first: nothing filed
      {"пока", ReplySource::kMemory, kW1Dat, true, false},         // after «Ну и?»
      {"ну и?", ReplySource::kMemory, kW1Dat, true, true},         // attached to its own key
      {"ты дура", ReplySource::kRudeness, "", false, false},       //
      {"ты дура", ReplySource::kRepeat, "", false, false},         //
      {"а ну и? ладно", ReplySource::kKeyword, "", false, false},  // the key «НУ И?»
  };
  // For «ну и?», the key learned from the input is the same key, НУ И?, that its Phrase is
  // attached to as the previous reply's key. That is why both keyLearned and replyAttached hold.
  for (const auto& c : commands) {
    const SayResult result = say(c.input);
    EXPECT_EQ(result.source, c.reply) << c.input;
    EXPECT_EQ(result.lesson.filedIn, c.filedIn) << c.input;
    EXPECT_EQ(result.lesson.keyLearned(), c.keyLearned) << c.input;
    EXPECT_EQ(result.lesson.replyAttached(), c.replyAttached) << c.input;
  }
}

// startupLoad counts the key lines after the header, and an empty file gives -1. createLoad must
// not throw on any of these files.
TEST_F(ReplyEngineTest, StartupLoadCountsLearnedPhrases) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    long long learned;
  } cases[] = {
      {"header and two keys", {"Фразы", "А^", "Б^Да;"}, 2},
      {"header only", {"Фразы"}, 0},
      {"empty file", {}, -1},
  };
  for (const auto& c : cases) {
    writeBase("Words.Dat", c.words);
    EXPECT_EQ(engine.startupLoad(), c.learned) << c.name;
    EXPECT_NO_THROW(engine.createLoad()) << c.name;
  }
  // With Words.Dat missing, the two loads report it under differently cased names, «Words.Dat» and
  // «Words.dat», and the test pins both.
  removeBase("Words.Dat");
  testing::expectBaseFileError([&] { engine.startupLoad(); }, BaseFileError::Kind::kCannotOpen,
                               "Cannot open file Base\\Words.Dat", "startup load");
  testing::expectBaseFileError([&] { engine.createLoad(); }, BaseFileError::Kind::kCannotOpen,
                               "Cannot open file Base\\Words.dat", "load at creation");
}

}  // namespace
}  // namespace sobesednik
