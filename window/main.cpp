// Sobesednik: the window over the phrase base in "Base" below the current
// directory.
#include <QApplication>

#include "main_window.h"
#include "qt_translations.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sobesednik"));
  sobesednik::installQtTranslations(app);
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
