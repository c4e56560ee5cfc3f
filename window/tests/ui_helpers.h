// Driving the window in tests: typing text and finding the open message boxes.
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QWidget>

namespace sobesednik::testing {

// The texts of the status bar.
inline const QString kLoading = QStringLiteral("Идёт загрузка подождите...");
inline const QString kLoaded = QStringLiteral("Загрузка окончена");
inline const QString kLearned = QStringLiteral("Загружено фраз выученных программой: ");

// Types `text` into `widget` as key events; QTest::keyClicks cannot send
// Cyrillic in Qt 6.4.
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                        Qt::NoModifier);
}

// The message boxes that are open now.
inline QList<QMessageBox*> openBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
      boxes.append(box);
  return boxes;
}

}  // namespace sobesednik::testing
