/*
 * Runs a conversation on a raw input descriptor. The loop feeds complete lines to the engine,
 * polls the descriptor until the next one-second idle tick, and fires that tick when it is due.
 * Each line is converted from UTF-8 to Windows-1251 and placed in input_, which the engine reads
 * when told to say. Base file errors become status lines, and the conversation goes on.
 */
#include "session.h"

#include <poll.h>

#include <cerrno>
#include <optional>

#include "base_file_error.h"
#include "cp1251.h"

namespace sobesednik {
namespace {

constexpr auto kTickInterval = std::chrono::seconds(1);
constexpr std::string_view kPrompt = "> ";

}  // namespace

TerminalSession::TerminalSession(BaseFolder& folder, RandomSource& random, int in, std::FILE* out,
                                 std::FILE* err, bool interactive)
    : out_(out),
      err_(err),
      interactive_(interactive),
      reader_(in),
      transcript_(out, interactive),
      engine_(folder, input_, transcript_, random),
      in_(in) {}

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
    // This check comes only after the buffered lines are drained, so lines that arrived just
    // before the end are still said.
    if (reader_.atEnd()) return 0;

    const Clock::time_point now = Clock::now();
    if (now >= nextTick) {
      tick();
      if (!transcript_.good()) return 1;
      nextTick += kTickInterval;
      if (nextTick <= now) nextTick = now + kTickInterval;  // overdue ticks merge into one
      continue;
    }
    // The wait is rounded up because 0.4 ms left would floor to a zero timeout, and the loop would
    // spin until the tick.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTick - now);
    pollfd request{in_, POLLIN, 0};
    const int ready = ::poll(&request, 1, static_cast<int>(wait.count()));
    // A signal during poll (EINTR) just sends the loop round again.
    if (ready < 0 && errno != EINTR) return 1;
    if (ready > 0) reader_.fill();
  }
}

bool TerminalSession::startupLoad() {
  try {
    const long long learned = engine_.startupLoad();
    writeStatus(err_, "Загрузка окончена");
    writeStatus(err_, "Загружено фраз выученных программой: " + std::to_string(learned));
    return true;
  } catch (const BaseFileError& e) {
    reportError(e.what());
    return false;
  }
}

void TerminalSession::handleLine(const std::string& utf8) {
  if (utf8.empty()) return;
  std::optional<std::string> bytes = utf8ToCp1251(utf8);
  if (!bytes) {
    // When conversion fails on valid UTF-8, a character lies outside Windows-1251; the first such
    // character is named, or "?" if none is found.
    if (!isValidUtf8(utf8)) {
      writeStatus(err_, "Строка не в кодировке UTF-8: фраза не сказана.");
    } else {
      const std::string character = firstCharacterNotInCp1251(utf8).value_or("?");
      writeStatus(err_,
                  "Символа «" + character + "» нет в кодировке Windows-1251: фраза не сказана.");
    }
    return;
  }
  input_.set(std::move(*bytes));
  try {
    engine_.say();
  } catch (const BaseFileError& e) {
    reportError(e.what());
  }
}

void TerminalSession::tick() {
  const std::size_t before = transcript_.count();
  if (interactive_) transcript_.overwriteNextLine();  // the remark replaces the prompt
  try {
    engine_.idleTick();
  } catch (const BaseFileError& e) {
    reportError(e.what());
  }
  transcript_.overwriteNextLine(false);
  // The count changes only if the tick wrote a line, which replaced the prompt, so only then is a
  // new prompt shown.
  if (transcript_.count() != before) prompt();
}

void TerminalSession::reportError(const std::string& message) {
  writeStatus(err_, message + ".");
}

void TerminalSession::prompt() {
  if (!interactive_) return;
  std::fwrite(kPrompt.data(), 1, kPrompt.size(), out_);
  std::fflush(out_);
}

}  // namespace sobesednik
