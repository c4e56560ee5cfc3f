// forget_child: the program that the undo kill test cuts off. In the folder
// that holds Base (its current directory) it says each of its arguments
// (UTF-8) as a window's session does, with draws of a fixed seed, prints
// "ready", waits for a line on its standard input, then runs «Забыть
// последний урок» and prints "done" (or the error). Exits with 2 when the
// startup load fails.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "base_folder.h"
#include "seeded_random.h"
#include "session.h"

int main(int argc, char* argv[]) {
  using namespace sobesednik;
  BaseFolder folder(std::filesystem::current_path().string());
  SeededRandom random(7);
  Session session(folder, random, std::nullopt);
  if (!session.startup().loaded) return 2;
  for (int i = 1; i < argc; ++i) {
    const Session::Said said = session.say(argv[i]);
    if (!said.error.empty()) std::cerr << said.error << '\n';
  }
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  const Session::Forgot forgot = session.forgetLastLesson();
  std::cout << (forgot.error.empty() ? std::string("done") : forgot.error) << std::endl;
  return 0;
}
