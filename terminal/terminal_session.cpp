/*
 * Drives a conversation through Session. run hands each complete input line to handleLine, waits
 * with waitForInput no longer than the next one-second tick, and calls tick for idle remarks.
 * Session returns what to show, and this code writes phrases, replies and remarks to the
 * transcript and refusals and errors to err_. A Base file error sets failed_, which changes only
 * the final exit status, not whether the loop goes on.
 */
#include "terminal_session.h"

#include <optional>

#include "options.h"
#include "system_console.h"

namespace sobesednik {
namespace {

constexpr auto kTickInterval = std::chrono::seconds(1);
constexpr std::string_view kPrompt = "> ";

}  // namespace

TerminalSession::TerminalSession(BaseFolder& folder, RandomSource& random, std::FILE* out,
                                 std::FILE* err, bool interactive, bool why)
    : out_(out),
      err_(err),
      interactive_(interactive),
      why_(why),
      transcript_(out, interactive),
      session_(folder, random, std::nullopt) {}

int TerminalSession::run() {
  if (!startupLoad()) return 1;
  Clock::time_point nextTick = Clock::now() + kTickInterval;
  prompt();
  for (;;) {
    while (std::optional<std::string> line = reader_.takeLine()) {
      handleLine(*line);
      if (!transcript_.good()) return 1;
      prompt();
    }
    if (reader_.atEnd()) return failed_ ? kExitFailure : kExitOk;

    const Clock::time_point now = Clock::now();
    if (now >= nextTick) {
      tick();
      if (!transcript_.good()) return 1;
      nextTick += kTickInterval;
      if (nextTick <= now) nextTick = now + kTickInterval;  // overdue ticks merge into one
      continue;
    }
    std::string bytes;
    if (waitForInput(bytes, std::chrono::ceil<std::chrono::milliseconds>(nextTick - now)) ==
        InputWait::kEnded)
      reader_.end();
    reader_.append(bytes);
  }
}

bool TerminalSession::startupLoad() {
  const Session::Startup step = session_.startup();
  if (step.notice) writeStatus(err_, *step.notice);
  if (step.error) writeStatus(err_, *step.error);
  if (!step.loaded) return false;
  writeStatus(err_, session_.loadState());
  writeStatus(err_, session_.learnedText());
  return true;
}

void TerminalSession::handleLine(const std::string& utf8) {
  const Session::Said said = session_.say(utf8);
  if (!said.refusal.empty()) writeStatus(err_, said.refusal);
  if (!said.error.empty()) {
    writeStatus(err_, said.error);
    failed_ = true;
  }
  // When shown is false, only status text was written and the transcript stays unchanged.
  if (!said.shown) return;
  transcript_.userLine(said.phrase);
  transcript_.systemLine(said.reply);
  tellWhy();
}

void TerminalSession::tellWhy() {
  // shownLines() - 1 is the line just written; the > 0 guard keeps the index from going below zero
  // when nothing has been shown.
  if (why_ && session_.shownLines() > 0)
    transcript_.userLine(session_.whyReply(session_.shownLines() - 1));
}

void TerminalSession::tick() {
  if (interactive_) transcript_.overwriteNextLine();  // the remark replaces the prompt
  const Session::Idle idle = session_.idleTick();
  if (!idle.error.empty()) {
    writeStatus(err_, idle.error);
    failed_ = true;
  }
  if (idle.remark) {
    transcript_.systemLine(*idle.remark);
    tellWhy();
  }
  transcript_.overwriteNextLine(false);
  // A remark replaced the prompt, so the prompt is redrawn; without a remark the prompt is still
  // on screen.
  if (idle.remark) prompt();
}

void TerminalSession::prompt() {
  if (!interactive_) return;
  writeText(out_, kPrompt);
  std::fflush(out_);
}

}  // namespace sobesednik
