// sobesednik-term: the reply engine in a terminal or behind pipes. Reads its
// command line (options.h), chooses the phrase base by the rule of
// base_location.h, says where it is when it is not the current folder's,
// and runs the conversation, or teaches a text (teach_command.h).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "base_folder.h"
#include "base_location.h"
#include "clock_random.h"
#include "console.h"
#include "options.h"
#include "seeded_random.h"
#include "starter_base.h"
#include "teach_command.h"
#include "terminal_session.h"
#include "texts.h"

int main(int argc, char* argv[]) {
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const sobesednik::CommandLine command = sobesednik::parseCommandLine(arguments);
  switch (command.action) {
    case sobesednik::CommandLine::Action::kHelp:
      std::fputs(sobesednik::helpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? sobesednik::kExitOk : sobesednik::kExitFailure;
    case sobesednik::CommandLine::Action::kVersion:
      std::fputs(sobesednik::versionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? sobesednik::kExitOk : sobesednik::kExitFailure;
    case sobesednik::CommandLine::Action::kError:
      sobesednik::writeStatus(stderr, command.error);
      return sobesednik::kExitUsage;
    case sobesednik::CommandLine::Action::kRun:
      break;
  }

  sobesednik::Env& env = sobesednik::defaultEnv();
  const sobesednik::BaseLocationInputs inputs = sobesednik::processBaseInputs(env);
  const sobesednik::BaseLocation where =
      command.options.base
          ? sobesednik::locateGivenBase(*command.options.base, inputs.currentFolder, env)
          : sobesednik::locateBase(inputs, env);
  if (where.error) {
    sobesednik::writeStatus(stderr, sobesednik::text::baseLocationError(*where.error));
    return sobesednik::kExitFailure;
  }
  if (where.location != inputs.currentFolder)
    sobesednik::writeStatus(stderr, sobesednik::text::baseFolderNotice(where));

  sobesednik::BaseFolder folder(where.location, env);
  std::unique_ptr<sobesednik::RandomSource> random;
  if (command.options.seed) {
    random = std::make_unique<sobesednik::SeededRandom>(*command.options.seed);
  } else {
    random = std::make_unique<sobesednik::ClockRandom>();
  }
  if (command.options.teach)
    return sobesednik::runTeach(folder, *random, *command.options.teach, stderr,
                                ::isatty(STDERR_FILENO) == 1);
  sobesednik::TerminalSession session(folder, *random, STDIN_FILENO, stdout, stderr,
                                      ::isatty(STDOUT_FILENO) == 1);
  return session.run();
}
