// window_startup: how long the window takes from its start to the status bar
// showing the count of learned phrases.
//
// Usage: window_startup   (in a folder that holds Base, with a display or
//                          QT_QPA_PLATFORM=offscreen)
//
// Starts the window as the program sobesednik does (QApplication, TForm1,
// show, the event loop), watches the status bar's count panel from the event
// loop and quits once it shows text. Prints the times from the start of the
// process (exec, to 10 ms, from /proc) and from the start of main: the
// application made, the window built and shown (it reads nothing before its
// first paint) and the count shown (after the creation's load of Words.Dat
// and the startup load of Timer3, both after the first paint). Exits 1 when the count does
// not show within five minutes (a load that fails shows an error box instead).
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base_folder.h"
#include "main_window.h"

namespace {

// Milliseconds from the start of this process to now, from the start time in
// /proc/self/stat (clock ticks since boot); negative when it is unknown.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t afterName = stat.rfind(')');
  if (afterName == std::string::npos) return -1;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string field;
  for (int i = 3; i < 22; ++i) fields >> field;  // fields 3 to 21
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = static_cast<double>(now.tv_sec) * 1000 + now.tv_nsec / 1e6;
  return nowMs -
         static_cast<double>(startTicks) * 1000 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char* argv[]) {
  using Clock = std::chrono::steady_clock;
  const double execToMain = msSinceProcessStart();
  const Clock::time_point start = Clock::now();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sobesednik"));
  const Clock::time_point appMade = Clock::now();
  std::error_code error;
  sobesednik::BaseFolder folder(std::filesystem::current_path(error).string());
  TForm1 form(folder);
  form.show();
  const Clock::time_point built = Clock::now();

  const QLabel* count = form.findChild<QLabel*>(QStringLiteral("Panel1"));
  if (count == nullptr) {
    std::fprintf(stderr, "window_startup: the window has no panel Panel1\n");
    return 2;
  }
  Clock::time_point shown{};
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, &app, [&] {
    if (count->text().isEmpty()) return;
    shown = Clock::now();
    QApplication::exit(0);
  });
  QTimer::singleShot(std::chrono::minutes(5), &app, [] { QApplication::exit(1); });
  watch.start();
  if (QApplication::exec() != 0) {
    std::fprintf(stderr, "window_startup: the count was not shown within five minutes\n");
    return 1;
  }

  auto ms = [&](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
  };
  std::printf(
      "from exec to main %.0f ms; from main: application %.1f ms, window built %.1f ms, "
      "count shown %.1f ms; from exec to count shown %.0f ms (%s)\n",
      execToMain, ms(appMade), ms(built), ms(shown), execToMain + ms(shown),
      count->text().toUtf8().constData());
  return 0;
}
