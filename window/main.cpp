// Sobesednik: the window over the phrase base in "Base" below the folder in
// which the program starts.
#include <QApplication>

#include <filesystem>
#include <system_error>

#include "base_folder.h"
#include "main_window.h"
#include "qt_translations.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sobesednik"));
  sobesednik::installQtTranslations(app);
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  sobesednik::BaseFolder folder(error ? std::string(".") : here.string());
  TForm1 Form1(folder);
  Form1.show();
  return QApplication::exec();
}
