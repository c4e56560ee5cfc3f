// sobesednik-term: the reply engine in a terminal or behind pipes. No options.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "session.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  sobesednik::TerminalSession session(STDIN_FILENO, stdout, stderr, ::isatty(STDOUT_FILENO) == 1);
  return session.run();
}
