// base_window_open: how long «База фраз…» takes to open over the phrase base
// of the current folder, and each search in it to be shown, the view's
// relayout and paint included.
//
// Usage: base_window_open [query...]   (in a folder that holds Base, with a
//                                       display or QT_QPA_PLATFORM=offscreen)
//
// Starts the window as the program sobesednik does and waits for its startup
// load; then opens the phrase-base window (its files read, its rows made, the
// dialog shown and painted) five times, and types each query (UTF-8; by
// default a rare, a common and a single letter) into its search field five
// times, the field emptied in between. Prints the median of each, in ms.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base_folder.h"
#include "base_window.h"
#include "main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The median time of `runs` runs of `step`, each followed by the paint it
// causes, in ms; `prepare`, untimed, before each.
double medianMs(int runs, const std::function<void()>& step,
                const std::function<void()>& prepare = {}) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (prepare) {
      prepare();
      QApplication::processEvents();
    }
    const Clock::time_point start = Clock::now();
    step();
    QApplication::processEvents();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  std::error_code error;
  sobesednik::BaseFolder folder(std::filesystem::current_path(error).string());
  TForm1 form(folder);
  form.show();
  const QLabel* count = form.findChild<QLabel*>(QStringLiteral("Panel1"));
  while (count->text().isEmpty()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

  const double open = medianMs(
      5, [&] { form.N8Click(); },
      [&] {
        if (form.baseWindow() != nullptr) form.baseWindow()->close();
      });
  std::printf("open: %.1f ms\n", open);
  auto* search = form.baseWindow()->findChild<QLineEdit*>(QStringLiteral("BaseSearch"));
  const QLabel* shown = form.baseWindow()->findChild<QLabel*>(QStringLiteral("BaseShown"));
  std::vector<QString> queries;
  for (int i = 1; i < argc; ++i) queries.push_back(QString::fromUtf8(argv[i]));
  if (queries.empty())
    queries = {QStringLiteral("СЕГОДНЯ СЕГОДНЯ 11"), QStringLiteral("привет"), QStringLiteral("а")};
  for (const QString& query : queries) {
    const double ms = medianMs(
        5, [&] { search->setText(query); }, [&] { search->clear(); });
    std::printf("search «%s»: %.1f ms (%s)\n", query.toUtf8().constData(), ms,
                shown->text().toUtf8().constData());
  }
  const double cleared = medianMs(
      5, [&] { search->clear(); }, [&] { search->setText(QStringLiteral("а")); });
  std::printf("search emptied: %.1f ms (%s)\n", cleared, shown->text().toUtf8().constData());
  return 0;
}
