// Sobesednik: the window over the phrase base that the location rule of
// base_location.h chooses: Base in the folder in which the program starts,
// or else the user's own, made from the starter base at the first start.
#include <QApplication>
#include <QMessageBox>

#include "application_icon.h"
#include "base_folder.h"
#include "base_location.h"
#include "error_box.h"
#include "main_window.h"
#include "qt_text.h"
#include "qt_translations.h"
#include "starter_base.h"
#include "texts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sobesednik"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(sobesednik::kApplicationId));
  QApplication::setWindowIcon(sobesednik::applicationIcon());
  sobesednik::installQtTranslations(app);

  sobesednik::Env& env = sobesednik::defaultEnv();
  const sobesednik::BaseLocationInputs inputs = sobesednik::processBaseInputs(env);
  const sobesednik::BaseLocation where = sobesednik::locateBase(inputs, env);
  // A base that cannot be made is explained first; the window then meets the
  // missing files as it always does.
  if (where.error)
    QMessageBox::critical(nullptr, sobesednik::applicationTitle(),
                          sobesednik::qtText(sobesednik::text::baseLocationError(*where.error)));

  sobesednik::BaseFolder folder(where.location, env);
  TForm1 Form1(folder);
  if (!where.error && where.location != inputs.currentFolder)
    Form1.showBaseFolder(sobesednik::qtText(sobesednik::text::baseFolderNotice(where)));
  Form1.show();
  return QApplication::exec();
}
