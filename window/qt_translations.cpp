#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sobesednik {
namespace {

// Qt's texts that Debian's qtbase_ru.qm (Qt 6.4) lacks: the file types that
// the file dialog shows («Folder»).
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* source;
      const char* russian;
    } kTexts[] = {
        {"Folder", "Папка"},    {"File Folder", "Папка"}, {"Drive", "Диск"},     {"File", "Файл"},
        {"%1 File", "Файл %1"}, {"Alias", "Псевдоним"},   {"Shortcut", "Ярлык"},
    };
    for (const auto& text : kTexts)
      if (qstrcmp(source, text.source) == 0) return QString::fromUtf8(text.russian);
    return {};
  }
};

}  // namespace

bool installQtTranslations(QCoreApplication& app, const QString& folder) {
  const QString from =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ru"), from) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  // Installed after Qt's file, so asked first; it answers only what the
  // file lacks. Dates and numbers of Qt's dialogs follow the Russian locale
  // whatever the system's.
  QCoreApplication::installTranslator(new MissingQtTexts(&app));
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  return true;
}

}  // namespace sobesednik
