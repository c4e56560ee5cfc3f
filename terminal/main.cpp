// sobesednik-term: the reply engine in a terminal or behind pipes, on the
// Base folder below the current directory. No options.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base_folder.h"
#include "session.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) {
    std::fprintf(stderr, "sobesednik-term: %s\n", error.message().c_str());
    return 1;
  }
  sobesednik::BaseFolder folder(here.string());
  sobesednik::TerminalSession session(folder, STDIN_FILENO, stdout, stderr,
                                      ::isatty(STDOUT_FILENO) == 1);
  return session.run();
}
