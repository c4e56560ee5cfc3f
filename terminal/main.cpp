// sobesednik-term: the reply engine in a terminal or behind pipes. Reads its
// command line (options.h), chooses the phrase base by the rule of
// base_location.h, says where it is when it is not the current folder's,
// and runs the conversation, or teaches a text (teach_command.h).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base_edit_commands.h"
#include "base_folder.h"
#include "base_location.h"
#include "clock_random.h"
#include "console.h"
#include "options.h"
#include "seeded_random.h"
#include "starter_base.h"
#include "system_console.h"
#include "teach_command.h"
#include "terminal_session.h"
#include "texts.h"

int main(int argc, char* argv[]) {
  sobesednik::prepareStandardStreams();
  const std::vector<std::string> given = sobesednik::programArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const sobesednik::CommandLine command = sobesednik::parseCommandLine(arguments);
  switch (command.action) {
    case sobesednik::CommandLine::Action::kHelp:
      sobesednik::writeText(stdout, sobesednik::helpText());
      return std::fflush(stdout) == 0 ? sobesednik::kExitOk : sobesednik::kExitFailure;
    case sobesednik::CommandLine::Action::kVersion:
      sobesednik::writeText(stdout, sobesednik::versionText());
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
  // A command of its own tells afterwards of a journal of another program
  // that its lock set aside; the conversation tells it at its start.
  const auto told = [&folder](int status) {
    for (const sobesednik::CutOffCommit::Foreign& journal : folder.takeForeignJournals())
      sobesednik::writeStatus(stderr, sobesednik::text::foreignJournal(journal));
    return status;
  };
  if (command.options.find)
    return told(sobesednik::runFind(folder, *command.options.find, stdout, stderr));
  if (command.options.forget)
    return told(sobesednik::runForget(folder, *command.options.forget, stdout, stderr));
  if (command.options.teach)
    return told(sobesednik::runTeach(folder, *random, *command.options.teach, stderr,
                                     sobesednik::isTerminal(stderr)));
  sobesednik::TerminalSession session(folder, *random, stdout, stderr,
                                      sobesednik::isTerminal(stdout), command.options.why);
  return session.run();
}
