// Qt's own texts in Russian: the context menus of the transcript and the
// input line («Копировать», «Выделить всё»), the buttons of message boxes.
// The system's own messages ("Cannot open file %s") are not Qt's and stay as
// they are.
#pragma once

#include <QString>

class QCoreApplication;

namespace sobesednik {

// Loads Qt's Russian translation "qtbase_ru.qm" from `folder` (by default
// Qt's translations folder, QLibraryInfo::TranslationsPath) and installs it in
// `app`, which owns it, with the few texts of Qt's file dialog that the file
// lacks, and makes Russian the default locale (the dialogs' dates), whatever
// the system's locale. Returns false and changes nothing when the file is
// missing or unreadable; Qt's texts then stay English.
bool installQtTranslations(QCoreApplication& app, const QString& folder = QString());

}  // namespace sobesednik
