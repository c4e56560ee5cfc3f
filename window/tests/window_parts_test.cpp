// Tests of the window's small parts: the text conversion, the input line and
// its validator, pastes, the transcript, the Del filter, the error box, the
// status notice, the window's placement, the first-paint hook and the loading
// of Qt's translations.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "application_icon.h"
#include "cp1251_text.h"
#include "error_box.h"
#include "first_paint.h"
#include "input_line_edit.h"
#include "paste_as_one_line.h"
#include "pasted_line.h"
#include "qt_translations.h"
#include "rich_edit_transcript.h"
#include "shortcut_hand_over.h"
#include "status_notice.h"
#include "ui_helpers.h"
#include "window_placement.h"
#include "workspace.h"

using namespace sobesednik;

using sobesednik::testing::openBoxes;
using sobesednik::testing::typeText;

namespace {

// Tests small window pieces through Qt Test: each private slot of the class below is one test, and
// each slot ending in _data feeds rows that the same-named test reads with QFETCH and runs once
// per row. Most tests build a bare widget, attach one piece to it, then drive it with key clicks,
// pastes, hand-made drop events or timers and check the widget's visible state. Several tests
// share application-wide state (the clipboard, the default locale and the translators installed on
// qApp), so a test that changes that state restores it before its checks. This helper returns the
// foreground colour held in the character format of block number block in the view's document,
// which is how the transcript tests see a line's speaker colour.
QColor colourOfBlock(const QTextEdit& view, int block) {
  return view.document()->findBlockByNumber(block).charFormat().foreground().color();
}

}  // namespace

// Q_OBJECT lets moc build the slot table that QTEST_MAIN walks, running the private slots in the
// order they are declared.
class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationIconHasEverySize();
  void validatorAcceptsOnlyWindows1251_data();
  void validatorAcceptsOnlyWindows1251();
  void firstRefusedCharacterIsWhole_data();
  void firstRefusedCharacterIsWhole();
  void validatorNamesTheRefusedCharacter_data();
  void validatorNamesTheRefusedCharacter();
  void pastedLineDropsAndJoinsLineBreaks_data();
  void pastedLineDropsAndJoinsLineBreaks();
  void dropWithLineBreaksIsJoined();
  void inputLineTakesCyrillicAndRefusesTheRest();
  void transcriptKeepsLogicalLines();
  void transcriptColoursLines();
  void transcriptScrollsToTheNewestLine();
  void transcriptClears();
  void deleteGoesToTheShortcutOnlyWhileItIsEnabled();
  void errorBoxShowsOneBoxAtATime();
  void refusedCharacterNoticeNamesTheCharacter_data();
  void refusedCharacterNoticeNamesTheCharacter();
  void noticeShowsForItsTimeThenTheTextComesBack();
  void noticeLeavesTextSetMeanwhile();
  void placedOuterRectStaysInTheAvailableArea_data();
  void placedOuterRectStaysInTheAvailableArea();
  void workRunsOnceAfterTheFirstPaint();
  void fileDialogTextsAreRussian();
  void missingTranslationChangesNothing();
};

// The icon compiled into the program holds every size of desktop/icons, each
// drawn, not empty.
void WindowPartsTest::applicationIconHasEverySize() {
  const QIcon icon = applicationIcon();
  QVERIFY(!icon.isNull());
  // Each size must be listed by availableSizes, so it exists in the icon and is not only scaled
  // from another size.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // The centre pixel must not be fully transparent, e.g. for size 16 the pixel at (8, 8) is
    // checked, so no size is an empty image.
    QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() > 0, qPrintable(QString::number(size)));
  }
  // The application id is pinned to a fixed string, so any change to it fails this test.
  QCOMPARE(QString::fromLatin1(kApplicationId), QStringLiteral("io.github.sobesednik.sobesednik"));
}

void WindowPartsTest::validatorAcceptsOnlyWindows1251_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("empty") << QString() << true;
  QTest::newRow("spaces") << QStringLiteral("   ") << true;
  QTest::newRow("Cyrillic") << QStringLiteral("Привет, как дела? Ёжик ёлка") << true;
  QTest::newRow("signs of the code page") << QStringLiteral("€ № « » — …") << true;
  QTest::newRow("Ukrainian letters") << QStringLiteral("Їжак і ґава") << true;
  QTest::newRow("Chinese") << QStringLiteral("привет 日") << false;
  QTest::newRow("Latin with umlaut") << QStringLiteral("ä") << false;
  QTest::newRow("emoji") << QStringLiteral("😀") << false;
  QTest::newRow("unassigned 0x98") << QString(QChar(0x98)) << false;
  // Line breaks are refused here although firstRefusedCharacter lets them through (row "line break
  // converts"); the input line is one line only.
  QTest::newRow("line feed") << QStringLiteral("раз\nдва") << false;
  QTest::newRow("carriage return") << QStringLiteral("раз\rдва") << false;
}

void WindowPartsTest::validatorAcceptsOnlyWindows1251() {
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  Cp1251Validator validator;
  int pos = 0;
  // pos starts at 0 and only Acceptable counts as accepted, so an Intermediate result would fail a
  // row expecting true.
  QCOMPARE(validator.validate(text, pos) == QValidator::Acceptable, accepted);
}

void WindowPartsTest::firstRefusedCharacterIsWhole_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("refused");  // empty: none
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("Cyrillic and signs") << QStringLiteral("Ёжик № 5 € «»") << QString();
  QTest::newRow("line break converts") << QStringLiteral("раз\nдва") << QString();
  QTest::newRow("Latin with accent") << QStringLiteral("café ☺ ok") << QStringLiteral("é");
  QTest::newRow("sign first") << QStringLiteral("☺ café") << QStringLiteral("☺");
  // The emoji is a surrogate pair, and the whole two-unit string must come back, not its first
  // half.
  QTest::newRow("emoji whole") << QStringLiteral("ok 😀 日") << QStringLiteral("😀");
  QTest::newRow("unassigned 0x98") << QString(QChar(0x98)) << QString(QChar(0x98));
}

void WindowPartsTest::firstRefusedCharacterIsWhole() {
  QFETCH(QString, text);
  QFETCH(QString, refused);
  // value_or maps "no refused character" to an empty string, matching the empty expected value of
  // accepted rows.
  QCOMPARE(firstRefusedCharacter(text).value_or(QString()), refused);
}

void WindowPartsTest::validatorNamesTheRefusedCharacter_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("refused");  // empty: accepted, nothing named
  QTest::newRow("accepted") << QStringLiteral("Привет, мир!") << QString();
  QTest::newRow("accented") << QStringLiteral("Привет, café") << QStringLiteral("é");
  QTest::newRow("emoji") << QStringLiteral("да 😀") << QStringLiteral("😀");
  QTest::newRow("line break") << QStringLiteral("раз\nдва") << QStringLiteral("\n");
  // When both a line break and a foreign character are present, the foreign one is named:
  // "раз\r\nä" names "ä", not "\r".
  QTest::newRow("foreign before a line break") << QStringLiteral("раз\r\nä") << QStringLiteral("ä");
}

void WindowPartsTest::validatorNamesTheRefusedCharacter() {
  QFETCH(QString, text);
  QFETCH(QString, refused);
  QStringList named;
  // The callback records each character the validator reports, so the test can see both how many
  // are named and which ones.
  Cp1251Validator validator(nullptr, [&named](const QString& c) { named.append(c); });
  int pos = 0;
  const QValidator::State state = validator.validate(text, pos);
  QCOMPARE(state, refused.isEmpty() ? QValidator::Acceptable : QValidator::Invalid);
  // A refused text names exactly one character; an accepted one names none.
  QCOMPARE(named, refused.isEmpty() ? QStringList() : QStringList{refused});
}

// Rows cover the joining rules: breaks at the ends are dropped, an inner run of breaks with the
// blanks around it becomes one space, blanks before a trailing break stay, and tabs inside a line
// stay. For example, "раз, \t\n   два" gives "раз, два".
void WindowPartsTest::pastedLineDropsAndJoinsLineBreaks_data() {
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("line");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("one line") << QStringLiteral("Привет мир") << QStringLiteral("Привет мир");
  QTest::newRow("spaces kept") << QStringLiteral("  два  пробела ")
                               << QStringLiteral("  два  пробела ");
  QTest::newRow("trailing LF") << QStringLiteral("Привет мир\n") << QStringLiteral("Привет мир");
  QTest::newRow("trailing CR LF") << QStringLiteral("Привет мир\r\n")
                                  << QStringLiteral("Привет мир");
  QTest::newRow("breaks at both ends")
      << QStringLiteral("\n\r\nПривет\r\n\r\n") << QStringLiteral("Привет");
  QTest::newRow("spaces before a trailing break kept")
      << QStringLiteral("Привет \n") << QStringLiteral("Привет ");
  QTest::newRow("inner LF") << QStringLiteral("раз\nдва") << QStringLiteral("раз два");
  QTest::newRow("inner run of breaks")
      << QStringLiteral("раз\r\n\r\n\nдва") << QStringLiteral("раз два");
  QTest::newRow("blanks around an inner break")
      << QStringLiteral("раз, \t\n   два") << QStringLiteral("раз, два");
  QTest::newRow("three lines") << QStringLiteral("раз\nдва\nтри\n")
                               << QStringLiteral("раз два три");
  QTest::newRow("only breaks") << QStringLiteral("\r\n\n") << QString();
  QTest::newRow("Unicode separators")
      << QStringLiteral("раз\u2029два\u2028три\u0085") << QStringLiteral("раз два три");
  QTest::newRow("vertical tab and form feed")
      << QStringLiteral("раз\vдва\fтри") << QStringLiteral("раз два три");
  QTest::newRow("tab inside a line kept")
      << QStringLiteral("раз\tдва") << QStringLiteral("раз\tдва");
}

void WindowPartsTest::pastedLineDropsAndJoinsLineBreaks() {
  QFETCH(QString, pasted);
  QFETCH(QString, line);
  QCOMPARE(pastedLine(pasted), line);
}

void WindowPartsTest::dropWithLineBreaksIsJoined() {
  QLineEdit edit;
  QStringList named;
  // The validator is parented to the edit and reports refused characters into named, so a drop can
  // be checked both for its text and for the notice it would raise.
  edit.setValidator(new Cp1251Validator(&edit, [&named](const QString& c) { named.append(c); }));
  auto* paste = new PasteAsOneLine(&edit);
  edit.resize(300, 30);
  edit.show();
  QVERIFY(QTest::qWaitForWindowExposed(&edit));

  // Qt delivers drop events only during a real drag: the filter is handed
  // the event as the line would be.
  auto drop = [&edit, paste](const QString& text) {
    QMimeData data;
    data.setText(text);
    // Dropped after the last character.
    QDropEvent event(QPointF(290, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // When the filter does not consume the event, it goes on to the line edit as a normal drop
    // would.
    if (!paste->eventFilter(&edit, &event)) QApplication::sendEvent(&edit, &event);
  };
  edit.setText(QStringLiteral("Ну,"));
  // " привет\nмир\n" joins to " привет мир" and lands after "Ну,", giving "Ну, привет мир".
  drop(QStringLiteral(" привет\nмир\n"));
  QCOMPARE(edit.text(), QStringLiteral("Ну, привет мир"));
  QVERIFY(named.isEmpty());
  // The joined " café" still passes the validator, which refuses it whole: the text stays
  // unchanged and "é" is named once.
  drop(QStringLiteral(" café\n"));
  QCOMPARE(edit.text(), QStringLiteral("Ну, привет мир"));
  QCOMPARE(named, QStringList{QStringLiteral("é")});

  // A read-only line takes no drop, even of text the validator would accept.
  edit.setReadOnly(true);
  drop(QStringLiteral(" ещё\n"));
  QCOMPARE(edit.text(), QStringLiteral("Ну, привет мир"));
}

void WindowPartsTest::inputLineTakesCyrillicAndRefusesTheRest() {
  QLineEdit edit;
  edit.setValidator(new Cp1251Validator(&edit));
  typeText(&edit, QStringLiteral("Привет"));
  QCOMPARE(edit.text(), QStringLiteral("Привет"));

  // Key_unknown with text makes only the typed character matter; each foreign character is refused
  // and leaves "Привет" as it was.
  for (const QString& foreign : testing::kNotInCp1251) {
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, foreign, Qt::NoModifier);
    QCOMPARE(edit.text(), QStringLiteral("Привет"));
  }

  // A paste that holds one foreign character is refused whole; nothing is
  // turned into "?".
  QApplication::clipboard()->setText(QStringLiteral(" мир 日"));
  // A paste is validated as the whole resulting text, so one "日" refuses " мир" as well.
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет"));
  // This edit has no paste filter, so the line break is not joined and the validator refuses the
  // paste.
  QApplication::clipboard()->setText(QStringLiteral(" мир\nи всё"));
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет"));
  QApplication::clipboard()->setText(QStringLiteral(", мир"));
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет, мир"));
}

void WindowPartsTest::transcriptKeepsLogicalLines() {
  QTextEdit view;
  view.resize(200, 100);
  view.show();
  // The transcript writes into the given view; the view is shown at a fixed size so long lines
  // really wrap.
  RichEditTranscript transcript(view);

  const QString longLine =
      QString(40, u'x') + QStringLiteral(" Очень длинная строка ") + QString(300, u'y');
  transcript.append(QStringLiteral("Привет."), Speaker::kUser);
  transcript.append(longLine, Speaker::kSystem);
  // An empty message still gets its own block.
  transcript.append(QString(), Speaker::kSystem);
  transcript.append(QStringLiteral("раз\nдва\rтри"), Speaker::kUser);
  QCOMPARE(view.document()->blockCount(), 4);
  QCOMPARE(view.document()->findBlockByNumber(0).text(), QStringLiteral("Привет."));
  QCOMPARE(view.document()->findBlockByNumber(1).text(), longLine);
  QCOMPARE(view.document()->findBlockByNumber(2).text(), QString());
  // \n and \r inside a message become U+2028, so the message stays one block and the block count
  // stays 4.
  QCOMPARE(view.document()->findBlockByNumber(3).text(), QStringLiteral("раз\u2028два\u2028три"));
  // Wrapped on screen, still one line.
  QVERIFY(view.document()->findBlockByNumber(1).layout()->lineCount() > 1);
}

void WindowPartsTest::transcriptColoursLines() {
  QTextEdit view;
  RichEditTranscript transcript(view);
  transcript.append(QStringLiteral("Привет."), Speaker::kUser);
  transcript.append(QStringLiteral("Здравствуй!"), Speaker::kSystem);
  transcript.append(QStringLiteral("Как дела?"), Speaker::kUser);
  // User lines are black and system lines red, and these colours alternate with the speaker rather
  // than carrying over from the line before.
  QCOMPARE(colourOfBlock(view, 0), QColor(0, 0, 0));
  QCOMPARE(colourOfBlock(view, 1), QColor(255, 0, 0));
  QCOMPARE(colourOfBlock(view, 2), QColor(0, 0, 0));
  QCOMPARE(speakerColour(Speaker::kUser), QColor(0, 0, 0));
  QCOMPARE(speakerColour(Speaker::kSystem), QColor(255, 0, 0));
}

void WindowPartsTest::transcriptScrollsToTheNewestLine() {
  QTextEdit view;
  view.resize(200, 100);
  view.show();
  RichEditTranscript transcript(view);
  // 200 lines in a 100-pixel-high view are sure to need scrolling, so the scroll bar's maximum is
  // above 0.
  for (int i = 0; i < 200; ++i)
    transcript.append(QStringLiteral("Строка %1").arg(i), Speaker::kUser);
  QScrollBar* bar = view.verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  // The bar sits at its maximum, so after appending, the view shows the newest line.
  QCOMPARE(bar->value(), bar->maximum());
}

void WindowPartsTest::transcriptClears() {
  QTextEdit view;
  RichEditTranscript transcript(view);
  // Clearing an already empty transcript is allowed.
  transcript.clear();
  QVERIFY(view.document()->isEmpty());
  transcript.append(QStringLiteral("Раз."), Speaker::kUser);
  transcript.append(QStringLiteral("Два."), Speaker::kSystem);
  // Two appends give two blocks, so the first append fills the document's initial empty block
  // rather than adding after it.
  QCOMPARE(view.document()->blockCount(), 2);
  transcript.clear();
  QVERIFY(view.document()->isEmpty());
  transcript.append(QStringLiteral("Три."), Speaker::kSystem);
  QCOMPARE(view.document()->blockCount(), 1);
  // After a clear, the first line again takes its own speaker's colour, here system red.
  QCOMPARE(colourOfBlock(view, 0), QColor(255, 0, 0));
}

void WindowPartsTest::deleteGoesToTheShortcutOnlyWhileItIsEnabled() {
  QMainWindow window;
  auto* edit = new QLineEdit(&window);
  window.setCentralWidget(edit);
  auto* say = new QAction(&window);
  say->setShortcut(QKeySequence(Qt::Key_Delete));
  window.addAction(say);
  // isPlainDelete decides which Delete presses go to the action instead of the focused line edit.
  new ShortcutHandOver(say, edit, isPlainDelete);
  int said = 0;
  connect(say, &QAction::triggered, this, [&said] { ++said; });
  window.show();
  // The window must be active for the action's window-wide shortcut to fire.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  edit->setFocus();

  edit->setText(QStringLiteral("абв"));
  edit->setCursorPosition(0);
  // A plain Delete triggers the action once and the line edit does not delete "а".
  QTest::keyClick(edit, Qt::Key_Delete);
  QCOMPARE(said, 1);
  QCOMPARE(edit->text(), QStringLiteral("абв"));
  // Delete with the keypad modifier also counts as plain.
  QTest::keyClick(edit, Qt::Key_Delete, Qt::KeypadModifier);
  QCOMPARE(said, 2);

  // Ctrl+Del is the line edit's own.
  QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(said, 2);

  // With the action disabled, Delete stays with the line edit, which removes the character after
  // the cursor: "абв" becomes "бв".
  say->setEnabled(false);
  edit->setText(QStringLiteral("абв"));
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Delete);
  QCOMPARE(said, 2);
  QCOMPARE(edit->text(), QStringLiteral("бв"));
}

void WindowPartsTest::errorBoxShowsOneBoxAtATime() {
  QWidget window;
  window.show();
  int closed = 0;
  // The callback counts how many error boxes have been closed.
  auto* errors = new ErrorBox(&window, [&closed] { ++closed; });
  QVERIFY(!errors->isOpen());

  // show returns true when it opened a box; the box is critical, carries the application title and
  // is window-modal.
  QVERIFY(errors->show(QStringLiteral("Cannot open file Base\\X.Dat.")));
  QVERIFY(errors->isOpen());
  QList<QMessageBox*> boxes = openBoxes();
  QCOMPARE(boxes.size(), 1);
  QMessageBox* box = boxes.front();
  QCOMPARE(box->icon(), QMessageBox::Critical);
  QCOMPARE(box->windowTitle(), applicationTitle());
  QCOMPARE(box->text(), QStringLiteral("Cannot open file Base\\X.Dat."));
  QCOMPARE(box->windowModality(), Qt::WindowModal);

  // While a box is open, a second message returns false, opens no second box and does not count as
  // a close.
  QVERIFY(!errors->show(QStringLiteral("Cannot open file Base\\Pause.Dat.")));
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(closed, 0);

  box->button(QMessageBox::Ok)->click();
  // Pending deferred deletions are run before the boxes are counted; after the close, the second
  // message has not appeared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(closed, 1);
  QVERIFY(!errors->isOpen());
  QCOMPARE(openBoxes().size(), 0);

  // Once the first box is closed, a new message opens a box again.
  QVERIFY(errors->show(QStringLiteral("Cannot create file Base\\W2.Dat.")));
  QCOMPARE(openBoxes().front()->text(), QStringLiteral("Cannot create file Base\\W2.Dat."));
  openBoxes().front()->button(QMessageBox::Ok)->click();
  QCOMPARE(closed, 2);
}

void WindowPartsTest::refusedCharacterNoticeNamesTheCharacter_data() {
  QTest::addColumn<QString>("character");
  QTest::addColumn<QString>("notice");
  QTest::newRow("accented") << QStringLiteral("é")
                            << QStringLiteral("Символ «é» не поддерживается");
  QTest::newRow("emoji") << QStringLiteral("😀") << QStringLiteral("Символ «😀» не поддерживается");
  // Characters that cannot be shown, such as a line feed or 0x98, are named by their code as "U+"
  // and four hex digits, here "U+000A".
  QTest::newRow("line feed") << QStringLiteral("\n")
                             << QStringLiteral("Символ «U+000A» не поддерживается");
  QTest::newRow("unassigned 0x98")
      << QString(QChar(0x98)) << QStringLiteral("Символ «U+0098» не поддерживается");
}

void WindowPartsTest::refusedCharacterNoticeNamesTheCharacter() {
  QFETCH(QString, character);
  QFETCH(QString, notice);
  QCOMPARE(refusedCharacterNotice(character), notice);
}

void WindowPartsTest::noticeShowsForItsTimeThenTheTextComesBack() {
  QLabel panel(QStringLiteral("Загружено: 5"));
  panel.setObjectName(QStringLiteral("Panel1"));
  // A zero duration lets the notice's timer fire on the next turn of the event loop, so
  // QTRY_COMPARE sees the result quickly.
  auto* notice = new StatusNotice(&panel, std::chrono::milliseconds(0));
  // The timer is a child of the panel, named after the panel's object name with "Notice" appended.
  auto* timer = panel.findChild<QTimer*>(QStringLiteral("Panel1Notice"));
  QVERIFY(timer != nullptr);
  QCOMPARE(timer->interval(), 0);
  QVERIFY(!notice->isShown());

  notice->show(QStringLiteral("первое"));
  QCOMPARE(panel.text(), QStringLiteral("первое"));
  QVERIFY(notice->isShown());
  // A second notice replaces the first; the panel's own text comes back.
  notice->show(QStringLiteral("второе"));
  QCOMPARE(panel.text(), QStringLiteral("второе"));
  // QTRY_COMPARE spins the event loop until the timer fires; the panel's own text comes back, not
  // the first notice.
  QTRY_COMPARE(panel.text(), QStringLiteral("Загружено: 5"));
  QVERIFY(!notice->isShown());

  // The default time is a few seconds.
  QLabel other;
  StatusNotice byDefault(&other);
  // A notice built without a duration uses kNoticeDuration, which must be between 2 and 8 seconds.
  QVERIFY(kNoticeDuration >= std::chrono::seconds(2) && kNoticeDuration <= std::chrono::seconds(8));
}

void WindowPartsTest::noticeLeavesTextSetMeanwhile() {
  QLabel panel;
  auto* notice = new StatusNotice(&panel, std::chrono::milliseconds(0));
  notice->show(QStringLiteral("Символ «é» не поддерживается"));
  // Text set on the panel while a notice shows ends the notice at once: isShown is false right
  // away.
  panel.setText(QStringLiteral("Загружено: 7"));
  QVERIFY(!notice->isShown());
  auto* timer = panel.findChild<QTimer*>();
  QTRY_VERIFY(!timer->isActive());  // the notice's time has run out
  // When the timer runs out, the newer text is kept, not overwritten by the text from before the
  // notice.
  QCOMPARE(panel.text(), QStringLiteral("Загружено: 7"));

  // A later notice brings back that newer text.
  notice->show(QStringLiteral("ещё"));
  // A later notice remembers that newer text and restores it in turn.
  QTRY_COMPARE(panel.text(), QStringLiteral("Загружено: 7"));
}

void WindowPartsTest::placedOuterRectStaysInTheAvailableArea_data() {
  QTest::addColumn<QSize>("outer");
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QRect>("placed");
  const QSize form(569, 408);
  // The outer size is centred with rounding down: x = (1280 - 569) / 2 = 355, y = (800 - 408) / 2
  // = 196.
  QTest::newRow("fits, centred") << form << QRect(0, 0, 1280, 800) << QRect(355, 196, 569, 408);
  // The available area's top is added: y = 30 + (770 - 408) / 2 = 211.
  QTest::newRow("a panel at the top")
      << form << QRect(0, 30, 1280, 770) << QRect(355, 211, 569, 408);
  // x = 1280 + (1024 - 569) / 2 = 1507, so placement is relative to the screen's own area.
  QTest::newRow("second screen") << form << QRect(1280, 0, 1024, 768)
                                 << QRect(1280 + 227, 180, 569, 408);
  QTest::newRow("exactly fits") << form << QRect(0, 0, 569, 408) << QRect(0, 0, 569, 408);
  // The height 408 is cut to the 400 available at y = 0, while the width still centres: x = (640 -
  // 569) / 2 = 35.
  QTest::newRow("scale 2 on 1280 x 800: too low")
      << form << QRect(0, 0, 640, 400) << QRect(35, 0, 569, 400);
  // The width is cut to 500 at x = 0, and the height centres: y = (700 - 408) / 2 = 146.
  QTest::newRow("too narrow") << form << QRect(0, 0, 500, 700) << QRect(0, 146, 500, 408);
  QTest::newRow("too small both ways")
      << form << QRect(10, 20, 400, 300) << QRect(10, 20, 400, 300);
}

void WindowPartsTest::placedOuterRectStaysInTheAvailableArea() {
  QFETCH(QSize, outer);
  QFETCH(QRect, available);
  QFETCH(QRect, placed);
  const QRect result = placedOuterRect(outer, available);
  QCOMPARE(result, placed);
  // Whatever the sizes, the placed rectangle must lie inside the available area.
  QVERIFY(available.contains(result));
}

void WindowPartsTest::workRunsOnceAfterTheFirstPaint() {
  QWidget window;
  int runs = 0;
  int paintsBeforeWork = 0;
  // The filter counts paint events only while the work has not yet run, so it measures paints that
  // came before the work.
  struct PaintCount : QObject {
    int* count;
    int* runs;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && *runs == 0) ++*count;
      // Returning false lets every paint reach the window as usual.
      return false;
    }
  } paints;
  paints.count = &paintsBeforeWork;
  paints.runs = &runs;
  window.installEventFilter(&paints);
  runAfterFirstPaint(&window, [&runs] { ++runs; });

  // Events are processed before show, so the work must not run for a window that has not been
  // painted.
  QCoreApplication::processEvents();
  QCOMPARE(runs, 0);  // not shown, not painted
  window.resize(100, 100);
  window.show();
  QTRY_COMPARE(runs, 1);
  QVERIFY(paintsBeforeWork >= 1);
  // A later update and a hide and show paint again, but the work has already run and must not run
  // a second time.
  window.update();
  window.hide();
  window.show();
  QTest::qWait(20);
  QCOMPARE(runs, 1);

  // Nothing runs for a window destroyed before its first paint.
  bool ran = false;
  {
    QWidget gone;
    // The widget is destroyed at the end of this block, before any paint, and the queued work must
    // then never run.
    runAfterFirstPaint(&gone, [&ran] { ran = true; });
  }
  QCoreApplication::processEvents();
  QVERIFY(!ran);
}

// Whatever the system's locale, the file dialog's texts are Russian: the
// type of a folder and the names of months.
void WindowPartsTest::fileDialogTextsAreRussian() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The test is skipped when Qt's Russian translation file is absent from the translations folder.
  if (!QFile::exists(folder + QStringLiteral("/qtbase_ru.qm")))
    QSKIP("qtbase_ru.qm is not installed (Debian package qt6-translations-l10n)");
  const QLocale before;
  // The C locale is set first, so Russian results below come from installQtTranslations, which
  // also changes the default locale, and not from the system.
  QLocale::setDefault(QLocale::c());
  QVERIFY(installQtTranslations(*qApp));
  QTemporaryDir dir;
  const QString type = QFileIconProvider().type(QFileInfo(dir.path()));
  // QLocale() is built from the current default locale, so Russian here shows the default locale
  // was changed.
  const QString month = QLocale().monthName(12);
  const QString back = QFileDialog::tr("Back");
  // Translators are removed and the locale restored before any QCOMPARE, since a failing
  // comparison returns early and would leave them in place for later tests.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QLocale::setDefault(before);
  QCOMPARE(type, QStringLiteral("Папка"));
  QCOMPARE(month, QStringLiteral("декабря"));
  QCOMPARE(back, QStringLiteral("Назад"));
}

void WindowPartsTest::missingTranslationChangesNothing() {
  QTemporaryDir empty;
  // With no translation files in the folder, installQtTranslations returns false.
  QVERIFY(!installQtTranslations(*qApp, empty.path()));
  // No translator is left on qApp; this relies on the previous test having removed and deleted its
  // own.
  QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
  // Without a translator, Qt's own texts stay in English.
  QCOMPARE(QLineEdit::tr("&Paste"), QStringLiteral("&Paste"));
}

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(WindowPartsTest)
#include "window_parts_test.moc"
