// sobesednik-term: the reply engine in a terminal or behind pipes, on the
// Base folder below the current directory.
//
//   sobesednik-term [--seed N]              talk, one phrase a line
//   sobesednik-term [--seed N] --teach FILE teach every line of FILE ("-": stdin)
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "base_folder.h"
#include "clock_random.h"
#include "seeded_random.h"
#include "session.h"
#include "teach_command.h"

namespace {

constexpr const char* kUsage = "Usage: sobesednik-term [--seed N] [--teach FILE]\n";

}  // namespace

int main(int argc, char* argv[]) {
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<std::uint64_t> seed;
  std::optional<std::string> teachFile;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if ((option == "--seed" || option == "--teach") && i + 1 >= argc) {
      std::fprintf(stderr, "sobesednik-term: %s needs a value\n%s", option.c_str(), kUsage);
      return 2;
    }
    if (option == "--seed") {
      const std::string value = argv[++i];
      std::uint64_t n = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (error != std::errc() || end != value.data() + value.size()) {
        std::fprintf(stderr, "sobesednik-term: --seed needs a whole number, not '%s'\n",
                     value.c_str());
        return 2;
      }
      seed = n;
    } else if (option == "--teach") {
      teachFile = argv[++i];
    } else {
      std::fprintf(stderr, "sobesednik-term: unknown option '%s'\n%s", option.c_str(), kUsage);
      return 2;
    }
  }

  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) {
    std::fprintf(stderr, "sobesednik-term: %s\n", error.message().c_str());
    return 1;
  }
  sobesednik::BaseFolder folder(here.string());
  std::unique_ptr<sobesednik::RandomSource> random;
  if (seed) {
    random = std::make_unique<sobesednik::SeededRandom>(*seed);
  } else {
    random = std::make_unique<sobesednik::ClockRandom>();
  }
  if (teachFile)
    return sobesednik::runTeach(folder, *random, *teachFile, stderr, ::isatty(STDERR_FILENO) == 1);
  sobesednik::TerminalSession session(folder, *random, STDIN_FILENO, stdout, stderr,
                                      ::isatty(STDOUT_FILENO) == 1);
  return session.run();
}
