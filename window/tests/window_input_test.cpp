// Tests of Form1 as a user works it from the keyboard and the clipboard: the
// keys of the input line, copying from the transcript, refused characters and
// pastes, the menu's keys, Qt's Russian texts, the window's place on the
// screen and its first frame. Timers that would make a test wait are driven
// by the test.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <memory>

#include "main_window.h"
#include "qt_translations.h"
#include "ui_helpers.h"
#include "workspace.h"

using sobesednik::testing::openBoxes;
using sobesednik::testing::typeText;
using sobesednik::testing::Workspace;

namespace {

using sobesednik::testing::kLoaded;
using sobesednik::testing::kLoading;
// Panel 1's count text as the tests expect it after openForm on the small base written in init:
// the learned-phrases prefix followed by "1". Tests compare against it whenever no refusal notice
// is showing.
const QString kCount = sobesednik::testing::kLearned + QStringLiteral("1");

// The item of `menu` with the object name `name`, or else the first whose
// text starts with `text`.
QAction* findItem(const QMenu* menu, const char* name, const QString& text) {
  // The object name is tried first because it does not depend on the menu's language or its
  // mnemonic ampersands. Only if no action carries that name does the second pass match on the
  // start of the text, skipping separators.
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String(name)) return action;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->text().startsWith(text)) return action;
  // No match by either pass gives nullptr, which each caller checks with QVERIFY before using the
  // action.
  return nullptr;
}

// Opens the context menu of `widget` at `pos` as a right click does, and
// returns it.
QMenu* openContextMenu(QWidget* widget, QPoint pos = QPoint(5, 5)) {
  // The event carries both the local point and its global mapping, as a real right click's does.
  // Menus that open without blocking are then the active popup.
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
  QApplication::sendEvent(widget, &event);
  // If no popup opened, or the popup is not a QMenu, the cast yields nullptr.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Closes `menu`, which deletes itself.
void closeMenu(QMenu* menu) {
  // Closing only schedules the self-deletion. Flushing the DeferredDelete events destroys the menu
  // now, so no popup lingers into the next step and the pointer must not be used afterwards.
  menu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// A Qt Test case: each private slot runs as a test, with init before it and cleanup after it. A
// slot ending in _data supplies the rows for the test of the same name, and each row runs that
// test once.
class WindowInputTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void firstFrameShowsTheLoadingTextBeforeTheBaseIsRead();
  void keysOfTheInputLine_data();
  void keysOfTheInputLine();
  void copyKeysTakeTheTranscriptsSelection_data();
  void copyKeysTakeTheTranscriptsSelection();
  void selectAllOfTheTranscriptsMenuThenCopy();
  void refusedAndJoinedInput_data();
  void refusedAndJoinedInput();
  void noticeGivesWayToTheCountAfterAFewSeconds();
  void pageKeysScrollTheTranscript();
  void menuOpensFromTheKeyboard_data();
  void menuOpensFromTheKeyboard();
  void menuItemsByTheirMnemonics_data();
  void menuItemsByTheirMnemonics();
  void ctrlQQuits();
  void windowLiesWithinTheScreen();
  void dialogsLieWithinTheScreen();
  void qtTextsAreRussianAndErrorsStayAsTheyAre();

 private:
  // Builds Form1 in the current folder, stops its idle timer, shows it and
  // waits until the startup load is done.
  bool openForm();
  // Says `phrase` through the button.
  void say(const QString& phrase);

  // Looks up a descendant of the form by object name and gives nullptr if there is none. It needs
  // m_form to be built first.
  template <class T>
  T* child(const char* name) const {
    return m_form->findChild<T*>(QString::fromLatin1(name));
  }
  // Index 0 reads Panel0, the loading status; any other index reads Panel1, where the count and
  // the refusal notices appear.
  QString panel(int i) const { return child<QLabel>(i == 0 ? "Panel0" : "Panel1")->text(); }
  QStringList transcriptLines() const {
    QStringList lines;
    const QTextDocument* document = RichEdit1->document();
    // An empty document still holds one empty block, so without this return an empty transcript
    // would compare as {""} instead of as an empty list.
    if (document->isEmpty()) return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      lines.append(block.text());
    return lines;
  }
  // Selects the first occurrence of `text` in the transcript.
  void selectInTranscript(const QString& text) {
    // A null cursor means the text was not found. On a miss QVERIFY2 records the failure and
    // returns from this helper only.
    const QTextCursor found = RichEdit1->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    RichEdit1->setTextCursor(found);
  }

  // A fresh workspace is made for each test by init and dropped in cleanup after the form.
  std::unique_ptr<Workspace> m_workspace;
  std::unique_ptr<TForm1> m_form;
  // Children of m_form cached by openForm; they point into the form and must not be used after
  // cleanup resets it.
  QLineEdit* Edit1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QMenu* N1 = nullptr;
};

void WindowInputTest::init() {
  // Every test starts from a new folder holding the small base, so no test sees another's files.
  m_workspace = std::make_unique<Workspace>();
  m_workspace->writeSmallBase();
  // A known clipboard text lets a copy test tell "nothing was copied" (the text is still
  // "прежнее") from a copy that happened.
  QApplication::clipboard()->setText(QStringLiteral("прежнее"));
}

void WindowInputTest::cleanup() {
  // Popups and open boxes are closed first so that no popup grab or open box carries over into the
  // next test.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  for (QMessageBox* box : openBoxes()) box->button(QMessageBox::Ok)->click();
  // Flushing deferred deletes removes the closed menus and boxes before the form they belong to is
  // destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The form goes before the workspace because it was built on the workspace's folder.
  m_form.reset();
  m_workspace.reset();
}

// Returns false instead of failing, so callers wrap it in QVERIFY and the test stops at once.
bool WindowInputTest::openForm() {
  m_form = std::make_unique<TForm1>(m_workspace->folder());
  auto* Timer2 = child<QTimer>("Timer2");
  // Without Timer2 the form is not the expected one, and everything after this would misbehave, so
  // it counts as a failed open.
  if (Timer2 == nullptr) return false;
  Timer2->stop();
  Edit1 = child<QLineEdit>("Edit1");
  RichEdit1 = child<QTextEdit>("RichEdit1");
  SpeedButton1 = child<QToolButton>("SpeedButton1");
  N1 = child<QMenu>("N1");
  m_form->show();
  // Waiting for the window to be active makes key clicks and focus checks land on Edit1 as a
  // user's would.
  if (!QTest::qWaitForWindowActive(m_form.get())) return false;
  // The load is done when Panel0 shows kLoaded. A box open at that point means the load reported
  // an error, which also counts as a failed open.
  return QTest::qWaitFor([this] { return panel(0) == kLoaded; }) && openBoxes().isEmpty();
}

// Said once with the small base, "привет" adds two transcript lines: "Привет." and the reply
// "Здравствуй!", as the keys test expects.
void WindowInputTest::say(const QString& phrase) {
  typeText(Edit1, phrase);
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
}

void WindowInputTest::firstFrameShowsTheLoadingTextBeforeTheBaseIsRead() {
  // Every read of the missing Words.Dat shows a box, so a read is seen.
  m_workspace->remove("Words.Dat");
  // The form is built but not yet shown, and Timer2 is stopped as openForm does, so only the
  // start-up reads remain.
  m_form = std::make_unique<TForm1>(m_workspace->folder());
  child<QTimer>("Timer2")->stop();
  Edit1 = child<QLineEdit>("Edit1");
  // Before any frame, the status shows the loading text, Panel1 is empty, the line is read-only
  // and the button is disabled.
  QCOMPARE(panel(0), kLoading);
  QCOMPARE(panel(1), QString());
  QVERIFY(Edit1->isReadOnly());
  QVERIFY(!child<QToolButton>("SpeedButton1")->isEnabled());
  QCoreApplication::processEvents();
  QVERIFY(openBoxes().isEmpty());  // never painted: nothing read

  // Records the form's state at its first Paint event. `seen` keeps later paints from overwriting
  // it, and returning false lets the paint go on. `boxes` starts at -1, so a value that was never
  // recorded cannot pass the comparison with 0.
  struct FirstPaint : QObject {
    QWidget* form = nullptr;
    bool seen = false;
    QString panel0;
    bool locked = false;
    qsizetype boxes = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched == form && event->type() == QEvent::Paint && !seen) {
        seen = true;
        panel0 = form->findChild<QLabel*>(QStringLiteral("Panel0"))->text();
        locked = form->findChild<QLineEdit*>(QStringLiteral("Edit1"))->isReadOnly();
        boxes = openBoxes().size();
      }
      return false;
    }
  } firstPaint;
  firstPaint.form = m_form.get();
  m_form->installEventFilter(&firstPaint);
  m_form->show();
  QTRY_VERIFY(firstPaint.seen);
  // Removed at once so that later paints of the form no longer reach the local filter.
  m_form->removeEventFilter(&firstPaint);
  // At the first frame the form still shows the loading text, stays locked and has opened no box,
  // so the base is read only after the window has been painted.
  QCOMPARE(firstPaint.panel0, kLoading);
  QVERIFY(firstPaint.locked);
  QCOMPARE(firstPaint.boxes, 0);

  // Then the creation's load, then Timer3's.
  QTRY_COMPARE(openBoxes().size(), 1);
  // The box text is an English line followed by the system's message. The first failed read names
  // Words.dat.
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("Cannot open file Base\\Words.dat.\nНе удалось открыть "
                          "/home/user/Base/Words.dat: нет такого файла."));
  // Timer3 is still pending while the first box is up. Its read brings the second box, which names
  // Words.Dat, once the first is dismissed.
  QVERIFY(child<QTimer>("Timer3")->isActive());
  openBoxes().front()->button(QMessageBox::Ok)->click();
  QTRY_COMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("Cannot open file Base\\Words.Dat.\nНе удалось открыть "
                          "/home/user/Base/Words.Dat: нет такого файла."));
  // After both failed reads the form still shows the loading text and keeps the line locked.
  QCOMPARE(panel(0), kLoading);
  QVERIFY(Edit1->isReadOnly());
}

void WindowInputTest::keysOfTheInputLine_data() {
  // Each row gives the text typed first, the key pressed, its modifiers, whether a phrase is said,
  // and what the line holds afterwards.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("said");
  QTest::addColumn<QString>("left");
  // The modifiers are stored as int to match the column type and are cast back to
  // Qt::KeyboardModifiers in the test.
  const int none = Qt::NoModifier;
  const int keypad = Qt::KeypadModifier;
  const QString hello = QStringLiteral("привет");
  // Return, keypad Enter, Del and keypad Del all say a non-empty line and leave it empty.
  QTest::newRow("Return says") << hello << int(Qt::Key_Return) << none << true << QString();
  QTest::newRow("keypad Enter says") << hello << int(Qt::Key_Enter) << keypad << true << QString();
  QTest::newRow("Del says") << hello << int(Qt::Key_Delete) << none << true << QString();
  QTest::newRow("keypad Del says") << hello << int(Qt::Key_Delete) << keypad << true << QString();
  // On an empty line the same keys say nothing and leave the transcript empty.
  QTest::newRow("Return, empty line")
      << QString() << int(Qt::Key_Return) << none << false << QString();
  QTest::newRow("Enter, empty line")
      << QString() << int(Qt::Key_Enter) << keypad << false << QString();
  QTest::newRow("Del, empty line")
      << QString() << int(Qt::Key_Delete) << none << false << QString();
  // Backspace edits as usual: "привет" loses its last letter.
  QTest::newRow("Backspace edits")
      << hello << int(Qt::Key_Backspace) << none << false << QStringLiteral("приве");
  // PageUp and Ctrl+C act elsewhere and leave the line's text as typed.
  QTest::newRow("PageUp keeps the line") << hello << int(Qt::Key_PageUp) << none << false << hello;
  QTest::newRow("Ctrl+C keeps the line")
      << hello << int(Qt::Key_C) << int(Qt::ControlModifier) << false << hello;
}

void WindowInputTest::keysOfTheInputLine() {
  QFETCH(QString, typed);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, said);
  QFETCH(QString, left);
  QVERIFY(openForm());
  typeText(Edit1, typed);
  QTest::keyClick(Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // A row that says something expects exactly the two lines that "привет" gives with the small
  // base; otherwise the transcript stays empty.
  const QStringList expected =
      said ? QStringList{QStringLiteral("Привет."), QStringLiteral("Здравствуй!")} : QStringList();
  QCOMPARE(transcriptLines(), expected);
  QCOMPARE(Edit1->text(), left);
  // The button is enabled exactly when the line is non-empty: disabled after a phrase is said,
  // enabled while text remains.
  QCOMPARE(SpeedButton1->isEnabled(), !left.isEmpty());
  QVERIFY(openBoxes().isEmpty());
  // Focus must stay in the line whatever key was pressed.
  QCOMPARE(QApplication::focusWidget(), Edit1);
}

void WindowInputTest::copyKeysTakeTheTranscriptsSelection_data() {
  // Each row gives the transcript text to select (empty: none), whether the line's own text is
  // selected, the key pressed with Ctrl, and the clipboard text expected.
  QTest::addColumn<QString>("inTranscript");
  QTest::addColumn<bool>("lineSelected");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("copied");
  const QString greeting = QStringLiteral("Здравствуй");
  const int c = Qt::Key_C;
  const int insert = Qt::Key_Insert;
  QTest::newRow("Ctrl+C, the transcript's selection") << greeting << false << c << greeting;
  QTest::newRow("Ctrl+Insert, the transcript's selection")
      << greeting << false << insert << greeting;
  // When the line has its own selection, that selection is copied instead of the transcript's.
  QTest::newRow("Ctrl+C, the line's own selection first")
      << greeting << true << c << QStringLiteral("как дела");
  QTest::newRow("Ctrl+Insert, the line's own selection first")
      << greeting << true << insert << QStringLiteral("как дела");
  // With nothing selected anywhere, the clipboard keeps the text set in init.
  QTest::newRow("Ctrl+C, nothing selected") << QString() << false << c << QStringLiteral("прежнее");
}

void WindowInputTest::copyKeysTakeTheTranscriptsSelection() {
  QFETCH(QString, inTranscript);
  QFETCH(bool, lineSelected);
  QFETCH(int, key);
  QFETCH(QString, copied);
  QVERIFY(openForm());
  say(QStringLiteral("привет"));
  if (!inTranscript.isEmpty()) selectInTranscript(inTranscript);
  typeText(Edit1, QStringLiteral("как дела"));
  if (lineSelected) Edit1->selectAll();
  // Focus is in the line while the transcript holds its selection, so the copy key goes through
  // Edit1.
  QCOMPARE(QApplication::focusWidget(), Edit1);

  QTest::keyClick(Edit1, Qt::Key(key), Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), copied);
  // Nothing else changes: the line keeps its text, nothing is said.
  QCOMPARE(Edit1->text(), QStringLiteral("как дела"));
  QCOMPARE(transcriptLines().size(), 2);
  // The transcript's selection survives the copy. With nothing selected it is empty, matching an
  // empty inTranscript.
  QCOMPARE(RichEdit1->textCursor().selectedText(), inTranscript);
}

void WindowInputTest::selectAllOfTheTranscriptsMenuThenCopy() {
  QVERIFY(openForm());
  say(QStringLiteral("привет"));
  QMenu* menu = openContextMenu(RichEdit1->viewport());
  QVERIFY(menu != nullptr);
  QAction* selectAll = findItem(menu, "select-all", QStringLiteral("Select All"));
  QVERIFY(selectAll != nullptr);
  // The Ctrl+A hint may come from the action's shortcut or, when that is empty, from its text.
  // Either way it must name Ctrl+A.
  QCOMPARE(selectAll->shortcut().isEmpty() ? selectAll->text().contains(QStringLiteral("Ctrl+A"))
                                           : selectAll->shortcut() == QKeySequence::SelectAll,
           true);
  selectAll->trigger();
  closeMenu(menu);
  // Once the menu is gone, focus goes back to the line, where the next key is typed.
  QTRY_COMPARE(QApplication::focusWidget(), Edit1);

  QTest::keyClick(Edit1, Qt::Key_C, Qt::ControlModifier);
  // The whole transcript is copied from the line, with its two blocks joined by "\n".
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Привет.\nЗдравствуй!"));
}

void WindowInputTest::refusedAndJoinedInput_data() {
  QTest::addColumn<QString>("how");  // "typed", "Ctrl+V", "Shift+Insert" or "menu"
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("refused");  // empty: panel 1 keeps the count
  const QString typed = QStringLiteral("typed");
  const QString ctrlV = QStringLiteral("Ctrl+V");
  const QString shiftInsert = QStringLiteral("Shift+Insert");
  const QString menu = QStringLiteral("menu");
  const QString none;
  const QString well = QStringLiteral("Ну, ");
  // Typed characters are checked one by one. "café ☺ ok" loses é and ☺ and becomes "caf  ok", and
  // the panel names ☺, the last character refused.
  QTest::newRow("typed, refused ones left out") << typed << none << QStringLiteral("café ☺ ok")
                                                << QStringLiteral("caf  ok") << QStringLiteral("☺");
  // A single refused character leaves the typed prefix "Ну, " untouched.
  QTest::newRow("typed, one refused")
      << typed << well << QStringLiteral("é") << well << QStringLiteral("é");
  // Ukrainian letters and the № and € signs are accepted.
  QTest::newRow("typed, Ukrainian and signs")
      << typed << none << QStringLiteral("Їжак № 5 €") << QStringLiteral("Їжак № 5 €") << none;
  // A paste with any refused character is dropped whole: the line keeps "Ну, " and the panel names
  // é.
  QTest::newRow("pasted, refused whole")
      << ctrlV << well << QStringLiteral("Привет, café") << well << QStringLiteral("é");
  // The first refused character of the paste is named, here 😀 before 日. It is shown whole although
  // it takes two UTF-16 units.
  QTest::newRow("pasted, the first refused one named")
      << ctrlV << none << QStringLiteral("ok 😀 и 日") << none << QStringLiteral("😀");
  QTest::newRow("pasted, a trailing line break dropped")
      << ctrlV << none << QStringLiteral("Привет мир\n") << QStringLiteral("Привет мир") << none;
  // The paste lands at the cursor after "Ну, ", and its trailing CR LF is dropped.
  QTest::newRow("pasted at the cursor")
      << ctrlV << well << QStringLiteral("привет\r\n") << QStringLiteral("Ну, привет") << none;
  QTest::newRow("pasted, breaks at both ends dropped")
      << shiftInsert << none << QStringLiteral("\r\n\r\nПривет мир\r\n")
      << QStringLiteral("Привет мир") << none;
  // Inner breaks, blank lines and the spaces around them each become one space: "раз\nдва\r\n\r\n
  // три\n" gives "раз два три".
  QTest::newRow("pasted, inner breaks joined by single spaces")
      << ctrlV << none << QStringLiteral("раз\nдва\r\n\r\n  три\n") << QStringLiteral("раз два три")
      << none;
  // Lines are joined first, and the joined text is still refused whole because of ä.
  QTest::newRow("pasted, joined and refused whole")
      << ctrlV << well << QStringLiteral("раз\nдва ä") << well << QStringLiteral("ä");
  QTest::newRow("menu paste, a trailing line break dropped")
      << menu << none << QStringLiteral("Привет мир\n") << QStringLiteral("Привет мир") << none;
  QTest::newRow("menu paste, refused whole")
      << menu << well << QStringLiteral("café") << well << QStringLiteral("é");
}

void WindowInputTest::refusedAndJoinedInput() {
  QFETCH(QString, how);
  QFETCH(QString, before);
  QFETCH(QString, input);
  QFETCH(QString, line);
  QFETCH(QString, refused);
  QVERIFY(openForm());
  typeText(Edit1, before);
  if (how == QLatin1String("typed")) {
    // One key event for each character, a surrogate pair included.
    for (qsizetype i = 0; i < input.size(); ++i) {
      // A high surrogate starts a two-unit character. For 😀 the length is 2, so both units go in
      // one event and i then skips the low surrogate.
      const qsizetype length = input.at(i).isHighSurrogate() ? 2 : 1;
      const QString character = input.mid(i, length);
      // Key_unknown means that only the event's text is delivered, the way an input method sends
      // characters.
      QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_unknown, character, Qt::NoModifier);
      i += length - 1;
    }
  } else {
    QApplication::clipboard()->setText(input);
    if (how == QLatin1String("Ctrl+V")) {
      QTest::keyClick(Edit1, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("Shift+Insert")) {
      QTest::keyClick(Edit1, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      QMenu* menu = openContextMenu(Edit1);
      QVERIFY(menu != nullptr);
      QAction* paste = findItem(menu, "edit-paste", QStringLiteral("&Paste"));
      QVERIFY(paste != nullptr);
      QVERIFY(paste->isEnabled());
      paste->trigger();
      closeMenu(menu);
    }
  }
  QCOMPARE(Edit1->text(), line);
  // An empty `refused` means Panel1 still shows the count; otherwise it shows the notice naming
  // that character.
  QCOMPARE(panel(1), refused.isEmpty()
                         ? kCount
                         : QStringLiteral("Символ «%1» не поддерживается").arg(refused));
  // Panel0 keeps the loaded text, and nothing is said by a refusal or a paste.
  QCOMPARE(panel(0), kLoaded);
  QVERIFY(transcriptLines().isEmpty());
}

void WindowInputTest::noticeGivesWayToTheCountAfterAFewSeconds() {
  QVERIFY(openForm());
  // Both characters of "日本" are refused, and the notice names only the first.
  QApplication::clipboard()->setText(QStringLiteral("日本"));
  QTest::keyClick(Edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(panel(1), QStringLiteral("Символ «日» не поддерживается"));
  auto* notice = child<QTimer>("Panel1Notice");
  QVERIFY(notice != nullptr);
  QVERIFY(notice->isActive());
  // The notice is a single-shot timer lasting between 2 and 8 seconds; the interval is printed if
  // it falls outside.
  QVERIFY(notice->isSingleShot());
  QVERIFY2(notice->interval() >= 2000 && notice->interval() <= 8000,
           qPrintable(QString::number(notice->interval())));

  // A second refusal names its own character; the count comes back after it.
  QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_unknown, QStringLiteral("ä"), Qt::NoModifier);
  QCOMPARE(panel(1), QStringLiteral("Символ «ä» не поддерживается"));
  // The second notice leaves the timer running, so the count comes back only after it fires.
  QVERIFY(notice->isActive());
  // A zero interval makes it fire on the next pass of the event loop, which QTRY_COMPARE runs.
  notice->start(0);  // the few seconds are over
  QTRY_COMPARE(panel(1), kCount);
  QVERIFY(!notice->isActive());

  // Typing goes on as usual.
  typeText(Edit1, QStringLiteral("да"));
  // After the notice has ended, typing adds text and leaves the count in Panel1.
  QCOMPARE(Edit1->text(), QStringLiteral("да"));
  QCOMPARE(panel(1), kCount);
}

void WindowInputTest::pageKeysScrollTheTranscript() {
  QVERIFY(openForm());
  // Forty phrases give eighty transcript lines, which is more than two pages of scrolling, as the
  // next line checks.
  for (int i = 0; i < 40; ++i) say(QStringLiteral("фраза номер %1").arg(i));
  QScrollBar* bar = RichEdit1->verticalScrollBar();
  QVERIFY(bar->maximum() > 2 * bar->pageStep());
  // Saying a phrase leaves the transcript scrolled to its end.
  QCOMPARE(bar->value(), bar->maximum());
  // A transcript selection and text in the line are set up so the test can show that paging
  // disturbs neither.
  selectInTranscript(QStringLiteral("Фраза номер 39"));
  typeText(Edit1, QStringLiteral("да"));

  // Page keys pressed in the line scroll the transcript by one pageStep. From the maximum: up
  // gives max−step, keypad up gives max−2·step, and down gives max−step.
  QTest::keyClick(Edit1, Qt::Key_PageUp);
  QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
  QTest::keyClick(Edit1, Qt::Key_PageUp, Qt::KeypadModifier);
  QCOMPARE(bar->value(), bar->maximum() - 2 * bar->pageStep());
  QTest::keyClick(Edit1, Qt::Key_PageDown);
  QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
  // Two more PageDowns from max−step would pass the end; the bar stops at its maximum.
  QTest::keyClick(Edit1, Qt::Key_PageDown);
  QTest::keyClick(Edit1, Qt::Key_PageDown);
  QCOMPARE(bar->value(), bar->maximum());

  QCOMPARE(Edit1->text(), QStringLiteral("да"));
  // The cursor stays after the two typed letters.
  QCOMPARE(Edit1->cursorPosition(), 2);
  QCOMPARE(RichEdit1->textCursor().selectedText(), QStringLiteral("Фраза номер 39"));
  QCOMPARE(QApplication::focusWidget(), Edit1);
}

void WindowInputTest::menuOpensFromTheKeyboard_data() {
  QTest::addColumn<QString>("keys");
  QTest::newRow("F10") << QStringLiteral("F10");
  // The Alt key tapped alone, then Down.
  QTest::newRow("Alt alone, then Down") << QStringLiteral("Alt, Down");
  QTest::newRow("Alt+С") << QStringLiteral("Alt+С");
}

void WindowInputTest::menuOpensFromTheKeyboard() {
  QFETCH(QString, keys);
  QVERIFY(openForm());
  typeText(Edit1, QStringLiteral("да"));
  QMenuBar* MainMenu1 = m_form->menuBar();
  if (keys == QLatin1String("F10")) {
    QTest::keyClick(Edit1, Qt::Key_F10);
  } else if (keys == QLatin1String("Alt, Down")) {
    // A press carrying AltModifier and a release with none make a lone Alt tap.
    QTest::keyPress(Edit1, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Edit1, Qt::Key_Alt, Qt::NoModifier);
    // The bar takes the keyboard and marks its first menu, still closed.
    QCOMPARE(QApplication::focusWidget(), MainMenu1);
    QCOMPARE(MainMenu1->activeAction(), N1->menuAction());
    QVERIFY(!N1->isVisible());
    QTest::keyClick(MainMenu1, Qt::Key_Down);
  } else {
    // As typeText does, the key code is the upper-case letter's code point and the text is the
    // lower-case letter, here sent with Alt.
    QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key(QChar(u'С').unicode()), QStringLiteral("с"),
                        Qt::AltModifier);
  }
  QTRY_VERIFY(N1->isVisible());
  // The key that opened the menu must not have typed anything into the line.
  QCOMPARE(Edit1->text(), QStringLiteral("да"));

  // Esc closes it, and the keyboard comes back to the line.
  QTest::keyClick(N1, Qt::Key_Escape);
  QTRY_VERIFY(!N1->isVisible());
  // If Esc left the bar holding the keyboard, a second Esc on the bar gives it back.
  if (QApplication::focusWidget() == MainMenu1) QTest::keyClick(MainMenu1, Qt::Key_Escape);
  QTRY_COMPARE(QApplication::focusWidget(), Edit1);
  typeText(Edit1, QStringLiteral("!"));
  // Typing after the menu closes goes into the line at its end.
  QCOMPARE(Edit1->text(), QStringLiteral("да!"));
}

void WindowInputTest::menuItemsByTheirMnemonics_data() {
  // Each row gives the lower-case letter pressed in the open menu, and whether the window should
  // be closed afterwards.
  QTest::addColumn<QChar>("letter");
  QTest::addColumn<bool>("closed");
  QTest::newRow("Н: new dialogue") << QChar(u'н') << false;
  QTest::newRow("Ы: exit") << QChar(u'ы') << true;
}

void WindowInputTest::menuItemsByTheirMnemonics() {
  QFETCH(QChar, letter);
  QFETCH(bool, closed);
  QVERIFY(openForm());
  say(QStringLiteral("привет"));
  QCOMPARE(transcriptLines().size(), 2);
  QTest::keyClick(Edit1, Qt::Key_F10);
  QTRY_VERIFY(N1->isVisible());
  // The key code is upper case and the text lower case, as for typed letters.
  QTest::sendKeyEvent(QTest::Click, N1, Qt::Key(letter.toUpper().unicode()), QString(letter),
                      Qt::NoModifier);
  QTRY_VERIFY(!N1->isVisible());
  // The exit item hides the form and leaves the transcript alone; the new-dialogue item clears the
  // transcript and keeps the window open.
  QCOMPARE(!m_form->isVisible(), closed);
  QCOMPARE(transcriptLines().isEmpty(), !closed);
}

void WindowInputTest::ctrlQQuits() {
  QVERIFY(openForm());
  // Words.Dat is read before quitting, so the test can check that quitting with unsaid text in the
  // line does not change it.
  const std::string words = m_workspace->read("Words.Dat");
  typeText(Edit1, QStringLiteral("несказанное"));
  QTest::keyClick(Edit1, Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!m_form->isVisible());
  QCOMPARE(m_workspace->read("Words.Dat"), words);
}

void WindowInputTest::windowLiesWithinTheScreen() {
  // Run once as it is and once with QT_SCALE_FACTOR=2, where the offscreen
  // screen leaves less room than the window wants.
  QVERIFY(openForm());
  const QRect available = m_form->screen()->availableGeometry();
  // frameGeometry includes the window frame, so it is the outer rectangle that must fit on the
  // screen.
  const QRect outer = m_form->frameGeometry();
  QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                     .arg(outer.x())
                                                     .arg(outer.y())
                                                     .arg(outer.width())
                                                     .arg(outer.height())
                                                     .arg(available.width())
                                                     .arg(available.height())));
  const QSize wanted(569, 408);
  // Each side is the wanted size unless the screen is smaller. For example, an available height of
  // 380 gives 380, not 408.
  QCOMPARE(outer.width(), std::min(wanted.width(), available.width()));
  QCOMPARE(outer.height(), std::min(wanted.height(), available.height()));
  // Centred within one pixel, since an odd leftover cannot be split evenly between the two sides.
  QVERIFY(std::abs(outer.center().x() - available.center().x()) <= 1);
  QVERIFY(std::abs(outer.center().y() - available.center().y()) <= 1);
}

// Describes `outer` against `available` for a failure's message.
QByteArray placement(const char* what, const QRect& outer, const QRect& available) {
  // Builds, for example, "progress at 10,20 300x100 in 1280x800", returned as UTF-8 bytes for
  // QVERIFY2's message.
  return QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
      .arg(QString::fromLatin1(what))
      .arg(outer.x())
      .arg(outer.y())
      .arg(outer.width())
      .arg(outer.height())
      .arg(available.width())
      .arg(available.height())
      .toUtf8();
}

void WindowInputTest::dialogsLieWithinTheScreen() {
  // Run once as it is and once at twice the scale on a 1280 x 800 screen,
  // where the file chooser wants more room than the screen leaves.
  QVERIFY(openForm());
  const QRect available = m_form->screen()->availableGeometry();

  // The file chooser, looked at once it is up and then closed.
  QRect chooser;
  // The poll can only fire while N5Click is running if that call runs an event loop, as a modal
  // dialog does. Rejecting the dialog lets the call return.
  QTimer poll;
  connect(&poll, &QTimer::timeout, this, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    chooser = dialog->frameGeometry();
    dialog->reject();
  });
  poll.start(20);
  m_form->N5Click();
  poll.stop();
  // `chooser` stays an invalid, default-made QRect unless the poll caught the dialog while it was
  // visible.
  QVERIFY(chooser.isValid());
  QVERIFY2(available.contains(chooser), placement("file chooser", chooser, available));

  // The teach's progress dialog, with the title of the program's boxes.
  QTemporaryDir folder;
  QFile text(folder.filePath(QStringLiteral("text.txt")));
  QVERIFY(text.open(QIODevice::WriteOnly));
  // Twenty thousand lines make the teaching run long enough for its progress dialog to be up when
  // it is checked.
  for (int i = 0; i < 20000; ++i) text.write("фраза\n");
  text.close();
  m_form->teachFromFile(text.fileName());
  auto* progress = m_form->findChild<QProgressDialog*>(QStringLiteral("TeachProgress"));
  QVERIFY(progress != nullptr);
  QCOMPARE(progress->windowTitle(), QStringLiteral("Собеседник"));
  QVERIFY(QTest::qWaitForWindowExposed(progress));
  QVERIFY2(available.contains(progress->frameGeometry()),
           placement("progress", progress->frameGeometry(), available));
  // Clicks the dialog's first push button, then waits up to 20 seconds for the teaching to stop.
  progress->findChild<QPushButton*>()->click();
  QTRY_VERIFY_WITH_TIMEOUT(!m_form->teaching(), 20000);
  // Any boxes left after the teaching stops are also checked against the screen and then closed.
  for (QMessageBox* box : openBoxes()) {
    QVERIFY2(available.contains(box->frameGeometry()),
             placement("summary", box->frameGeometry(), available));
    box->close();
  }

  // An error box with a long second line.
  m_workspace->remove("W2.Dat");
  say(QStringLiteral("как дела"));
  QTRY_COMPARE(openBoxes().size(), 1);
  QMessageBox* box = openBoxes().front();
  QVERIFY(QTest::qWaitForWindowExposed(box));
  QVERIFY2(available.contains(box->frameGeometry()),
           placement("error box", box->frameGeometry(), available));
}

void WindowInputTest::qtTextsAreRussianAndErrorsStayAsTheyAre() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The test cannot run without Qt's Russian catalogue, so it is skipped instead of failed.
  if (!QFile::exists(folder + QStringLiteral("/qtbase_ru.qm")))
    QSKIP("qtbase_ru.qm is not installed (Debian package qt6-translations-l10n)");
  QVERIFY(sobesednik::installQtTranslations(*qApp));
  // Runs at scope exit, also when a QVERIFY returns early. It removes and deletes every translator
  // parented to qApp, so later tests see Qt's untranslated texts.
  struct Uninstall {
    ~Uninstall() {
      for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
      }
    }
  } uninstall;

  QVERIFY(openForm());
  say(QStringLiteral("привет"));
  selectInTranscript(QStringLiteral("Здравствуй"));
  QMenu* menu = openContextMenu(RichEdit1->viewport());
  QVERIFY(menu != nullptr);
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts.append(action->text().section(u'\t', 0, 0));
  closeMenu(menu);
  // With a selection in the transcript, its menu offers only copying and select-all.
  QCOMPARE(texts.join(u'|'), QStringLiteral("&Копировать|Выделить всё"));

  typeText(Edit1, QStringLiteral("как дела"));
  menu = openContextMenu(Edit1);
  QVERIFY(menu != nullptr);
  texts.clear();
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts.append(action->text().section(u'\t', 0, 0));
  // «Вставить» still joins the lines of a paste.
  QApplication::clipboard()->setText(QStringLiteral(" и\nвсё\n"));
  Edit1->end(false);
  QAction* paste = findItem(menu, "edit-paste", QStringLiteral("В&ставить"));
  QVERIFY2(paste != nullptr, qPrintable(texts.join(u'|')));
  paste->trigger();
  closeMenu(menu);
  // The line's menu lists undo, redo, cut, copy, paste, delete and select-all in that order, all
  // translated.
  QCOMPARE(texts.join(u'|'), QStringLiteral("&Отменить действие|&Повторить действие|&Вырезать|"
                                            "&Копировать|В&ставить|Удалить|Выделить всё"));
  QCOMPARE(Edit1->text(), QStringLiteral("как дела и всё"));

  // The system's own message stays as it is. (Qt's Russian translation keeps
  // "OK" for the box's button.)
  m_workspace->remove("W2.Dat");
  QTest::keyClick(Edit1, Qt::Key_Return);
  // The boxes are counted right after the key, with no wait, so the box must already be open when
  // the key's handling returns.
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("Cannot open file Base\\W2.Dat.\nНе удалось открыть "
                          "/home/user/Base/W2.Dat: нет такого файла."));
}

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(WindowInputTest)
#include "window_input_test.moc"
