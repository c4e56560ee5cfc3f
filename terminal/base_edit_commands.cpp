/*
 * Backs the --find and --forget commands with one shared routine. It types the text into
 * Windows-1251, runs the given search on a ReplyEngine over the folder and prints each place it
 * returns on its own line. The two commands differ only in the engine call and in the message for
 * an empty result. The exit status is usage when the text cannot be typed, and failure for a Base
 * error, an empty result or a failed write.
 */
#include "base_edit_commands.h"

#include <functional>
#include <optional>
#include <vector>

#include "base_file_error.h"
#include "clock_random.h"
#include "console.h"
#include "options.h"
#include "reply_engine.h"
#include "system_console.h"
#include "texts.h"
#include "typed_line.h"

namespace sobesednik {
namespace {

using Search = std::function<std::vector<Occurrence>(ReplyEngine&, const std::string&)>;

// Runs `search` for the UTF-8 `text` on an engine over `folder` and prints
// what it gives; `none` is the message when it gives nothing.
int run(BaseFolder& folder, const std::string& text, std::FILE* out, std::FILE* err,
        const Search& search, std::string (*none)(std::string_view)) {
  const TypedLine typed = typeLine(text);
  if (!typed.bytes) {
    writeStatus(
        err, "sobesednik-term: " +
                 (typed.notUtf8 ? text::lineNotUtf8() : text::lineCharacterMissing(typed.missing)));
    return kExitUsage;
  }
  ClockRandom random;  // no command here draws
  ReplyEngine engine(folder, random);
  std::vector<Occurrence> found;
  try {
    found = search(engine, *typed.bytes);
  } catch (const BaseFileError& error) {
    writeStatus(err, text::errorMessage(error));
    return kExitFailure;
  }
  if (found.empty()) {
    writeStatus(err, none(text));
    return kExitFailure;
  }
  bool written = true;
  for (const Occurrence& place : found) {
    const std::string line = text::occurrence(place) + "\n";
    // The call is on the left of the && so that every place is still written after one write
    // fails, and `written` stays false from then on.
    written = writeText(out, line) && written;
  }
  return std::fflush(out) == 0 && written ? kExitOk : kExitFailure;
}

}  // namespace

int runFind(BaseFolder& folder, const std::string& text, std::FILE* out, std::FILE* err) {
  return run(
      folder, text, out, err,
      [](ReplyEngine& engine, const std::string& bytes) { return engine.find(bytes); },
      text::notFound);
}

int runForget(BaseFolder& folder, const std::string& text, std::FILE* out, std::FILE* err) {
  return run(
      folder, text, out, err,
      [](ReplyEngine& engine, const std::string& bytes) { return engine.forgetText(bytes); },
      text::nothingToRemove);
}

}  // namespace sobesednik
