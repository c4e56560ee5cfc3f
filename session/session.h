// Session: the conversation of one front end, everything that a window or a
// terminal needs besides drawing and reading keys. It runs the startup load
// and keeps its status texts, gates the say command, runs the say command and
// the idle ticks on the reply engine, and turns every failure into the text
// a person reads, once where it would otherwise repeat.
//
// A front end calls it from one thread and shows what it returns:
//
//   Session session(folder, random, kViewLockWait);
//   session.create();                          // the window's creation
//   Session::Startup s = session.startup();    // once painted; again while it fails
//   Session::Said said = session.say(utf8);    // black phrase, red reply
//   Session::Idle idle = session.idleTick();   // once a second
//
// Text goes in and out as UTF-8.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base_editor.h"
#include "base_folder.h"
#include "random_source.h"
#include "reply_engine.h"
#include "say_result.h"
#include "teach_undo.h"

namespace sobesednik {

// How long a command of a window waits for a Base folder that another
// program holds before it gives up with the busy message.
inline constexpr std::chrono::milliseconds kViewLockWait{2000};

// How long a window shows a notice (a refused character, what a command did)
// in its status bar before the panel's own text comes back.
inline constexpr std::chrono::milliseconds kNoticeDuration{4000};

class Session {
 public:
  // The conversation over `folder`, drawing from `random`; both must outlive
  // the session. Each command waits `lockWait` for a folder that another
  // program holds (empty: as long as it takes).
  Session(BaseFolder& folder, RandomSource& random, ReplyEngine::LockWait lockWait);

  // The load of the window's creation. Returns the message of its failure.
  std::optional<std::string> create();

  struct Startup {
    bool loaded = false;               // the base is loaded: the input opens
    std::optional<std::string> error;  // a failure to tell, on its first attempt only
    // Something found on the way to tell the person (a commit journal of
    // another program set aside); joined to `error` when both come at once.
    std::optional<std::string> notice;
  };
  // The startup load; after a failure it is tried again by calling it again.
  Startup startup();

  // Panel 0 (loading, loaded) and panel 1 (the count of learned phrases,
  // empty until the base has loaded).
  std::string_view loadState() const;
  const std::string& learnedText() const { return learnedText_; }

  // Whether the input line takes text (the base has loaded and no teach
  // runs), and whether the say command may run with it.
  bool inputEditable() const { return loaded_ && !teaching_; }
  bool sayEnabled(bool inputHasText) const { return inputHasText && !teaching_; }

  struct Said {
    bool shown = false;   // a completed command: show the two lines, empty the input
    std::string phrase;   // the user's line, black
    std::string reply;    // the reply, red
    SayResult result;     // what the command did
    std::string refusal;  // the line cannot be typed: tell the person, say nothing
    std::string error;    // a Base file failed: show it in the error box; keep the input
  };
  // The say command on the input line `utf8`. Nothing happens for an empty
  // line or while a teach runs.
  Said say(std::string_view utf8);

  struct Idle {
    std::optional<std::string> remark;  // a remark to show in red
    std::string error;                  // a failure to show, once an idle period
  };
  // One tick of the idle timer. No remark comes while a teach runs, and a
  // folder that another program holds puts the remark off without a word.
  Idle idleTick();

  // «Новый диалог»: the dialogue shown so far is forgotten, and with it what
  // «Забыть последний урок» could take back.
  void newDialogue();

  struct Forgot {
    // The lines of the dialogue shown from this one on (counted from 0 since
    // the start or the last new dialogue) are taken back: show them so.
    std::optional<std::size_t> takenBackFrom;
    std::string notice;  // what was done, for the status bar
    std::string error;   // a Base file failed: show it in the error box; nothing changed
  };
  // Whether line `line` of the dialogue shown (counted from 0 since the start
  // or the last new dialogue) is a reply or a remark of the system.
  bool isReply(std::size_t line) const;
  // The number of lines of the dialogue shown (since the start or the last
  // new dialogue).
  std::size_t shownLines() const { return shown_.size(); }

  // The newest line of the dialogue shown that is a reply or a remark of the
  // system: what «Правка» → «Почему такой ответ?» and «Больше так не
  // отвечать» act on; none before the first one or after a new dialogue.
  std::optional<std::size_t> lastReply() const;
  // «Почему такой ответ?» on line `line`: where its reply came from, in plain
  // Russian; empty when the line is no reply.
  std::string whyReply(std::size_t line) const;

  struct Removed {
    std::string notice;  // what was done, for the status bar
    std::string error;   // a Base file failed: show it in the error box; nothing changed
  };
  // «Больше так не отвечать» on line `line`: removes its reply where it came
  // from (see removeReply), or says why not. Nothing happens for a line that
  // is no reply, or while a teach runs.
  Removed neverAgain(std::size_t line);

  // «Забыть последний урок»: takes back what the newest say command of this
  // conversation that learned anything learned, found in the files by
  // content, and puts the conversation back to before that command; newer
  // commands that learned nothing are passed over and named in the notice.
  // Called again, it takes back the lesson before, back to the start of the
  // dialogue. Right after a teach it takes back the whole teach instead, when
  // no program has changed the files since (else it says why not and changes
  // nothing); the count of learned phrases then follows. Nothing happens
  // while a teach runs.
  Forgot forgetLastLesson();

  // A teach of this front end starts or ends; `learned` is the count of
  // learned phrases after a teach that saved, `undo` what takes it back: the
  // next «Забыть последний урок» takes back the whole teach, unless a say
  // command has learned something since.
  void teachStarted() { teaching_ = true; }
  void teachEnded(std::optional<long long> learned,
                  std::shared_ptr<const TeachUndo> undo = nullptr);
  bool teaching() const { return teaching_; }

  const ConversationState& conversation() const { return engine_.state(); }

  // «База фраз…»: the phrase-base window's work on this session's engine.
  BaseEditor& baseEditor() { return baseEditor_; }
  // The phrase base was changed there: the count of learned phrases follows.
  void baseChanged();

 private:
  ReplyEngine engine_;
  BaseEditor baseEditor_{engine_};
  bool loaded_ = false;
  bool teaching_ = false;
  bool startupFailureTold_ = false;
  bool idleFailureTold_ = false;  // in this idle period
  std::string learnedText_;

  // A say command of the dialogue, as «Забыть последний урок» needs it.
  struct Exchange {
    ReplyEngine::Mark before;  // the conversation before the command
    Lesson lesson;             // what it learned
    std::string phrase;        // its phrase as shown (Windows-1251)
    std::size_t firstLine;     // the index of its phrase among the lines shown
  };
  std::vector<Exchange> history_;

  // The last teach that saved, while it can be taken back: the lessons of
  // the dialogue up to `after` came before it.
  struct Taught {
    std::shared_ptr<const TeachUndo> undo;
    std::size_t after = 0;
  };
  std::optional<Taught> taught_;
  Forgot forgetTeach();

  // A reply or remark shown, as «Почему такой ответ?» and «Больше так не
  // отвечать» need it (Windows-1251 texts).
  struct ShownReply {
    ReplyOrigin origin;
    std::string reply;
    std::string input;  // the say command's input as typed; empty for a remark
  };
  // Every line shown since the start or the last new dialogue: a reply, or
  // nothing for the user's phrase.
  std::vector<std::optional<ShownReply>> shown_;
};

}  // namespace sobesednik
