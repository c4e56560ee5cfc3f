// Tests of the window Form1 over a small phrase base of its own: saying by Del
// and by the button, the gating of input, the focus, the menu, the startup
// load and the error boxes. Timer handlers are called directly; the timers
// themselves are stopped so that no test waits for real time.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <optional>

#include "base_file.h"
#include "base_folder.h"
#include "expect_error.h"
#include "forget_lesson.h"
#include "lesson.h"
#include "never_again.h"
#include "reply_origin.h"

#include "main_window.h"
#include "qt_text.h"
#include "reply_engine.h"
#include "texts.h"
#include "ui_helpers.h"
#include "workspace.h"

using sobesednik::testing::Workspace;

using sobesednik::testing::openBoxes;
using sobesednik::testing::typeText;

namespace {

using sobesednik::testing::kLearned;
using sobesednik::testing::kLoaded;
using sobesednik::testing::kLoading;

// Every draw of the window's random source: the idle threshold is 45, every
// pick from a file of fewer lines its last line.
constexpr std::size_t kThresholdDraw = 44;
// The idle threshold that kThresholdDraw yields, one above the draw. Idle tests expect the remark,
// or its failure, on exactly this many Timer2Timer calls counted from IdleCount 0.
constexpr int kThreshold = 45;

// Dismisses `box` with its OK button, as a user would.
void dismiss(QMessageBox* box) {
  // Clicking OK closes the box as a user would. Any DeferredDelete events already posted are then
  // run, so a deleteLater issued as the box closes takes effect before the test's next check
  // rather than on a later turn of the event loop.
  box->button(QMessageBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds the conversation fields that a new dialogue must leave alone. The defaulted == compares
// all four at once, so a single QVERIFY checks them together.
struct Snapshot {
  std::string LastReply, PrevReply, PrevReplyKey;
  int IdleCount;
  bool operator==(const Snapshot&) const = default;
};

// Copies the four fields out into std::string and int members, so later changes to the window's
// conversation don't alter a snapshot taken before them.
Snapshot snapshot(const sobesednik::ConversationState& state) {
  return {state.LastReply, state.PrevReply, state.PrevReplyKey, state.IdleCount};
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, and once per data row, so every
// test gets a fresh Workspace holding the small base and a new Form1.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowIsBuiltAsDesigned();
  void statusBarToolTipNamesTheBaseFolder();
  // Each _data slot fills the rows for the test of the same name. QFETCH reads one row per run of
  // that test.
  void sayingByDelOrButtonGivesTheSameResult_data();
  void sayingByDelOrButtonGivesTheSameResult();
  void gatingFollowsTheInputLine_data();
  void gatingFollowsTheInputLine();
  void deleteWithAnEmptyLineReachesTheLine();
  void inputLineRefusesCharactersOutsideWindows1251();
  void focusReturnsToTheInputLine();
  void newDialogueEmptiesTheTranscriptAndKeepsTheState();
  void exitClosesTheWindowAndWritesNothing();
  void startupShowsTheCountOfLearnedPhrases_data();
  void startupShowsTheCountOfLearnedPhrases();
  void missingWordsDatIsReportedAndLocksTheInput();
  void failedSayIsReportedAndKeepsTheLine();
  void noSecondBoxAndNoHandlerWhileABoxIsOpen();
  void lastingIdleFailureIsReportedOncePerIdlePeriod();
  void baseHeldByAnotherProgramEndsTheSayWithTheBusyBox();
  void idleRemarkIsAppendedInRed();
  void teachFromFileLocksTheInputAndShowsTheSummary();
  void cancelledTeachChangesNoFile();
  void failedTeachIsReportedAndChangesNoFile_data();
  void failedTeachIsReportedAndChangesNoFile();
  void ctrlZTakesBackTheLessonsNewestFirst();
  void replyContextMenuTellsWhyAndRemovesTheReply();
  void statusTextsFitPanel1_data();
  void statusTextsFitPanel1();
  void replyItemsWorkFromTheKeyboard_data();
  void replyItemsWorkFromTheKeyboard();

 private:
  // Builds Form1 in the current folder, stops its idle timer, shows it and,
  // when `load` is set, waits until the startup load is done.
  bool openForm(bool load = true);

  // Searches Form1's object tree by objectName. It returns null when no object of that name has
  // type T, so callers that dereference at once rely on the form having it.
  template <class T>
  T* child(const char* name) const {
    return m_form->findChild<T*>(QString::fromLatin1(name));
  }
  // Any i other than 0 reads Panel1.
  QString panel(int i) const { return child<QLabel>(i == 0 ? "Panel0" : "Panel1")->text(); }
  // Gives one entry per text block of RichEdit1. An empty QTextDocument still holds one empty
  // block, so emptiness is checked first; that way an empty transcript yields an empty list rather
  // than one empty line.
  QStringList transcriptLines() const {
    QStringList lines;
    const QTextDocument* document = child<QTextEdit>("RichEdit1")->document();
    if (document->isEmpty()) return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      lines.append(block.text());
    return lines;
  }
  // Reads the foreground of block i's char format. The tests compare it with black for the user's
  // phrase, red for a reply or remark and grey for a forgotten lesson.
  QColor colourOfLine(int i) const {
    const QTextDocument* document = child<QTextEdit>("RichEdit1")->document();
    return document->findBlockByNumber(i).charFormat().foreground().color();
  }

  // m_random points into the FixedDraw that openForm moves into m_form, so it is valid only while
  // m_form lives.
  std::unique_ptr<Workspace> m_workspace;
  sobesednik::testing::FixedDraw* m_random = nullptr;
  std::unique_ptr<TForm1> m_form;
  // Edit1, SpeedButton1 and N3 are looked up afresh by each openForm and belong to m_form. They
  // must not be used once cleanup resets it.
  QLineEdit* Edit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QAction* N3 = nullptr;
};

// Each test and each data row starts from the same small base in a workspace of its own.
void MainWindowTest::init() {
  m_workspace = std::make_unique<Workspace>();
  m_workspace->writeSmallBase();
}

void MainWindowTest::cleanup() {
  // Boxes are dismissed before the form is reset, so none is left open over a window that is being
  // destroyed.
  for (QMessageBox* box : openBoxes()) dismiss(box);
  m_form.reset();
  m_workspace.reset();
}

bool MainWindowTest::openForm(bool load) {
  // The draw is fixed at kThresholdDraw, so the idle threshold is kThreshold and every pick from a
  // short file is its last line. A raw pointer is kept because ownership moves into the form.
  auto random = std::make_unique<sobesednik::testing::FixedDraw>(kThresholdDraw);
  m_random = random.get();
  m_form = std::make_unique<TForm1>(m_workspace->folder(), std::move(random));
  auto* Timer2 = child<QTimer>("Timer2");
  auto* Timer3 = child<QTimer>("Timer3");
  // Returns false rather than dereferencing when either timer is missing, so a renamed timer shows
  // up as a failed QVERIFY.
  if (Timer2 == nullptr || Timer3 == nullptr) return false;
  // Timer2 must already be running at one second from construction. It is stopped just below, so
  // tests drive idle ticks by calling Timer2Timer themselves and never wait for real time.
  if (!Timer2->isActive() || Timer2->interval() != 1000) return false;
  // Timer3 waits for the first paint.
  if (Timer3->isActive() || Timer3->interval() != 1) return false;
  Timer2->stop();
  // The looked-up widgets come from the form built by this call and are refreshed on every call.
  Edit1 = child<QLineEdit>("Edit1");
  SpeedButton1 = child<QToolButton>("SpeedButton1");
  N3 = child<QAction>("N3");
  m_form->show();
  if (!QTest::qWaitForWindowExposed(m_form.get())) return false;
  // With load false the caller observes or drives the startup itself, as the startup-count and
  // missing-file tests do.
  if (!load) return true;
  // The startup as it runs: FormCreate after the first paint, then Timer3.
  if (!QTest::qWaitFor([this] { return panel(0) == kLoaded; })) return false;
  // Startup counts as clean only with no message box open and Form1 the active window, so focus
  // checks start from a known state.
  return openBoxes().isEmpty() && QTest::qWaitForWindowActive(m_form.get());
}

// The status bar names the phrase base's folder as its tooltip, over both
// panels; without a notice it has none.
void MainWindowTest::statusBarToolTipNamesTheBaseFolder() {
  QVERIFY(openForm());
  auto* StatusBar1 = child<QStatusBar>("StatusBar1");
  // Sends a ToolTip help event at the label's centre, as hovering would, then reads back whatever
  // QToolTip now shows. Hiding first keeps a tip left over from an earlier hover from being read.
  auto hover = [&](const char* panel) {
    QToolTip::hideText();
    QLabel* label = child<QLabel>(panel);
    QHelpEvent event(QEvent::ToolTip, label->rect().center(),
                     label->mapToGlobal(label->rect().center()));
    QApplication::sendEvent(label, &event);
    return QToolTip::text();
  };
  // Before showBaseFolder is called there is no tooltip on the bar, and none appears over a panel
  // either.
  QCOMPARE(StatusBar1->toolTip(), QString());
  QCOMPARE(hover("Panel1"), QString());

  const QString notice = QStringLiteral("База фраз: /home/u/.local/share/sobesednik/Base");
  m_form->showBaseFolder(notice);
  QCOMPARE(StatusBar1->toolTip(), notice);
  QCOMPARE(hover("Panel0"), notice);
  QCOMPARE(hover("Panel1"), notice);
  // Hidden at the end so the tip doesn't stay on screen into the next test.
  QToolTip::hideText();
}

void MainWindowTest::windowIsBuiltAsDesigned() {
  QVERIFY(openForm());
  QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
  QCOMPARE(m_form->windowTitle(), QStringLiteral("Разработчик: Лагунов Ефим. v1.00"));
  // frameGeometry includes the window frame, so the size checked is the outer one.
  QCOMPARE(m_form->frameGeometry().size(), QSize(569, 408));
  QCOMPARE(m_form->font().pixelSize(), 11);

  // QVERIFY2 passes the name as its message, so a missing child is reported by name.
  for (const char* name : {"TabControl1", "RichEdit1", "TabControl2", "Edit1", "SpeedButton1",
                           "StatusBar1", "MainMenu1", "N1", "Timer2", "Timer3"})
    QVERIFY2(m_form->findChild<QObject*>(QString::fromLatin1(name)) != nullptr, name);
  auto* RichEdit1 = child<QTextEdit>("RichEdit1");
  QVERIFY(RichEdit1->isReadOnly());
  QCOMPARE(RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
  QCOMPARE(SpeedButton1->text(), QStringLiteral("Сказать"));
  QCOMPARE(SpeedButton1->toolTip(), QStringLiteral("Enter или Del"));
  QCOMPARE(Edit1->height(), 21);
  QCOMPARE(SpeedButton1->size(), QSize(89, 22));
  // 150 pixels wide, or wider where the font needs more for the loading text.
  auto* Panel0 = child<QLabel>("Panel0");
  QVERIFY(Panel0->width() >= 150);
  // Upper bound: 150 px, or the loading text's width plus 20 px when that is larger.
  QVERIFY(Panel0->width() <= std::max(150, Panel0->fontMetrics().horizontalAdvance(kLoading) + 20));
  // The loading text must fit inside the panel's contents rect, not just its outer width.
  QVERIFY(Panel0->contentsRect().width() >= Panel0->fontMetrics().horizontalAdvance(kLoading));

  auto* N1 = child<QMenu>("N1");
  QCOMPARE(N1->title(), QStringLiteral("&Система"));
  const QList<QAction*> items = N1->actions();
  QCOMPARE(items.size(), 4);
  QCOMPARE(items[0]->objectName(), QStringLiteral("N2"));
  QCOMPARE(items[0]->text(), QStringLiteral("&Новый диалог"));
  QCOMPARE(items[1]->objectName(), QStringLiteral("N5"));
  QCOMPARE(items[1]->text(), QStringLiteral("&Обучить из файла…"));
  QCOMPARE(items[2], N3);
  QVERIFY(N3->isSeparator());
  QCOMPARE(N3->shortcut(), QKeySequence(Qt::Key_Delete));
  // Drawn as a plain line, without the shortcut's name.
  QMenu reference;
  reference.addAction(QStringLiteral("а"));
  QAction* plainLine = reference.addSeparator();
  reference.addAction(QStringLiteral("б"));
  QCOMPARE(N1->actionGeometry(N3).height(), reference.actionGeometry(plainLine).height());
  QCOMPARE(items[3]->objectName(), QStringLiteral("N4"));
  QCOMPARE(items[3]->text(), QStringLiteral("В&ыход"));
  QCOMPARE(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The manual page describes the menus and items that text::windowMenus()
  // names.
  QStringList named;
  // Lists the menu titles and item texts that the text module names, in order, as the expected
  // side of the comparison.
  for (const sobesednik::text::Menu& menu : sobesednik::text::windowMenus()) {
    named << sobesednik::qtText(menu.title);
    for (std::string_view item : menu.items) named << sobesednik::qtText(item);
  }
  QStringList shown;
  // Walks the menu bar's menus in order and skips separators such as N3, so both lists compare
  // entry for entry, titles included.
  for (const QAction* bar : m_form->menuBar()->actions()) {
    shown << bar->text();
    for (const QAction* item : bar->menu()->actions())
      if (!item->isSeparator()) shown << item->text();
  }
  QCOMPARE(shown, named);

  // The count of learned phrases is readable whole.
  auto* Panel1 = child<QLabel>("Panel1");
  // After the small base loads, the count reads 1.
  QCOMPARE(Panel1->text(), kLearned + QStringLiteral("1"));
  // Room is checked for a five-digit count, that is kLearned followed by 99999.
  QVERIFY(Panel1->contentsRect().width() >=
          Panel1->fontMetrics().horizontalAdvance(kLearned + QStringLiteral("99999")));
}

void MainWindowTest::sayingByDelOrButtonGivesTheSameResult_data() {
  QTest::addColumn<bool>("byDel");
  QTest::newRow("Del") << true;
  QTest::newRow("button") << false;
}

void MainWindowTest::sayingByDelOrButtonGivesTheSameResult() {
  QFETCH(bool, byDel);
  QVERIFY(openForm());
  typeText(Edit1, QStringLiteral("привет"));
  QCOMPARE(Edit1->text(), QStringLiteral("привет"));
  QVERIFY(SpeedButton1->isEnabled());
  QVERIFY(N3->isEnabled());

  // The rows differ only in how the say is started; everything checked after this must come out
  // the same for both.
  if (byDel)
    QTest::keyClick(Edit1, Qt::Key_Delete);
  else
    QTest::mouseClick(SpeedButton1, Qt::LeftButton);

  // «привет» is shown capitalised with a full stop added, in black; the reply found for its key
  // follows in red.
  QCOMPARE(transcriptLines(),
           (QStringList{QStringLiteral("Привет."), QStringLiteral("Здравствуй!")}));
  QCOMPARE(colourOfLine(0), QColor(0, 0, 0));
  QCOMPARE(colourOfLine(1), QColor(255, 0, 0));
  // After a say the line is emptied, so the button and N3 are gated off again, and the idle count
  // restarts at 0.
  QCOMPARE(Edit1->text(), QString());
  QVERIFY(!SpeedButton1->isEnabled());
  QVERIFY(!N3->isEnabled());
  QCOMPARE(m_form->conversation().IdleCount, 0);
  QVERIFY(openBoxes().isEmpty());

  // The second phrase is a statement with no key: answered from W2.Dat.
  typeText(Edit1, QStringLiteral("как дела"));
  if (byDel)
    QTest::keyClick(Edit1, Qt::Key_Delete);
  else
    QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  // Two lines per say, so the second say brings the transcript to four lines.
  QCOMPARE(transcriptLines().size(), 4);
  QCOMPARE(transcriptLines()[2], QStringLiteral("Как дела."));
  QCOMPARE(transcriptLines()[3], QStringLiteral("Расскажи ещё."));
  QCOMPARE(colourOfLine(2), QColor(0, 0, 0));
  QCOMPARE(colourOfLine(3), QColor(255, 0, 0));
}

// Each row gives the text typed, how many Backspaces follow, and whether saying should then be
// enabled. For example, «да» with one Backspace leaves «д», so it is enabled.
void MainWindowTest::gatingFollowsTheInputLine_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("backspaces");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("nothing") << QString() << 0 << false;
  QTest::newRow("one letter") << QStringLiteral("ж") << 0 << true;
  // Whitespace alone enables saying: the gating tests whether the line is empty, not whether
  // trimmed text remains.
  QTest::newRow("spaces count as text") << QStringLiteral("  ") << 0 << true;
  QTest::newRow("one letter taken back") << QStringLiteral("ж") << 1 << false;
  QTest::newRow("two letters, one taken back") << QStringLiteral("да") << 1 << true;
}

void MainWindowTest::gatingFollowsTheInputLine() {
  QFETCH(QString, typed);
  QFETCH(int, backspaces);
  QFETCH(bool, enabled);
  QVERIFY(openForm());
  QVERIFY(!SpeedButton1->isEnabled());
  QVERIFY(!N3->isEnabled());
  typeText(Edit1, typed);
  // Backspace is sent as real key clicks, so the gating is updated through the line's own editing.
  for (int i = 0; i < backspaces; ++i) QTest::keyClick(Edit1, Qt::Key_Backspace);
  QCOMPARE(SpeedButton1->isEnabled(), enabled);
  QCOMPARE(N3->isEnabled(), enabled);
  // The handler itself, called as a tick would, agrees.
  m_form->Timer1Timer();
  QCOMPARE(SpeedButton1->isEnabled(), enabled);
  QCOMPARE(N3->isEnabled(), enabled);
}

void MainWindowTest::deleteWithAnEmptyLineReachesTheLine() {
  QVERIFY(openForm());
  int deletesSeen = 0;
  // Counts Delete presses that reach Edit1 and returns false, so the line still handles each one
  // itself.
  struct Spy : QObject {
    int* seen;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        ++*seen;
      return false;
    }
  } spy;
  spy.seen = &deletesSeen;
  Edit1->installEventFilter(&spy);

  // With the line empty, saying is gated off, so the Del shortcut doesn't take the key. The line
  // receives it and nothing is said.
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QCOMPARE(deletesSeen, 1);
  QCOMPARE(Edit1->text(), QString());
  QVERIFY(transcriptLines().isEmpty());

  // With text, Del is taken by the shortcut and never reaches the line.
  typeText(Edit1, QStringLiteral("привет"));
  // The cursor is put at the start, where a Del reaching the line would delete a letter. An
  // unchanged count together with two transcript lines shows that the shortcut took the key and
  // said the phrase.
  Edit1->setCursorPosition(0);
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QCOMPARE(deletesSeen, 1);
  QCOMPARE(transcriptLines().size(), 2);
  // The filter is removed explicitly before spy, a local, is destroyed.
  Edit1->removeEventFilter(&spy);
}

void MainWindowTest::inputLineRefusesCharactersOutsideWindows1251() {
  QVERIFY(openForm());
  typeText(Edit1, QStringLiteral("привет"));
  for (const QString& foreign : sobesednik::testing::kNotInCp1251)
    QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_unknown, foreign, Qt::NoModifier);
  QCOMPARE(Edit1->text(), QStringLiteral("привет"));
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  QCOMPARE(transcriptLines().value(0), QStringLiteral("Привет."));
}

void MainWindowTest::focusReturnsToTheInputLine() {
  QVERIFY(openForm());
  QCOMPARE(QApplication::focusWidget(), Edit1);
  auto* RichEdit1 = child<QTextEdit>("RichEdit1");
  // A click in the transcript's viewport, and focus given with the Tab reason below, must each
  // leave the focus in Edit1.
  QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  QCOMPARE(QApplication::focusWidget(), Edit1);
  RichEdit1->setFocus(Qt::TabFocusReason);
  QCOMPARE(QApplication::focusWidget(), Edit1);
  QTest::keyClick(Edit1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Edit1);

  // The menu bar, worked from the keyboard, keeps the focus until it is done.
  QMenuBar* MainMenu1 = m_form->menuBar();
  // The menu bar keeps the focus it was given; only the next Timer1Timer tick returns the focus to
  // Edit1.
  MainMenu1->setFocus(Qt::MenuBarFocusReason);
  QCOMPARE(QApplication::focusWidget(), MainMenu1);
  m_form->Timer1Timer();
  QCOMPARE(QApplication::focusWidget(), Edit1);

  // The button never takes the focus, and saying leaves it in the line.
  typeText(Edit1, QStringLiteral("привет"));
  // Clicking the tool button says the phrase without moving the focus out of the line.
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), Edit1);
}

void MainWindowTest::newDialogueEmptiesTheTranscriptAndKeepsTheState() {
  QVERIFY(openForm());
  auto* N2 = child<QAction>("N2");
  // Triggered here on an empty transcript to check that an empty document is handled too.
  N2->trigger();  // on an empty transcript: nothing to do, nothing fails
  QVERIFY(transcriptLines().isEmpty());

  typeText(Edit1, QStringLiteral("привет"));
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  // One idle tick, so the snapshot holds IdleCount 1, which the new dialogue must keep.
  m_form->Timer2Timer();
  // Unsaid text is left in the line for N2 to clear.
  typeText(Edit1, QStringLiteral("ещё текст"));
  const Snapshot before = snapshot(m_form->conversation());
  QCOMPARE(before.PrevReply, std::string(sobesednik::utf8ToCp1251("Здравствуй!").value()));
  QCOMPARE(before.IdleCount, 1);

  N2->trigger();
  QVERIFY(transcriptLines().isEmpty());
  QVERIFY(child<QTextEdit>("RichEdit1")->document()->isEmpty());
  QCOMPARE(Edit1->text(), QString());
  QVERIFY(!SpeedButton1->isEnabled());
  // All four conversation fields are unchanged by a new dialogue, compared together through
  // Snapshot.
  QVERIFY(snapshot(m_form->conversation()) == before);

  // The old dialogue's last phrase is no longer there to be repeated.
  typeText(Edit1, QStringLiteral("привет"));
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  // The same phrase gets the same two lines as on a fresh window, with nothing carried over from
  // the cleared transcript.
  QCOMPARE(transcriptLines(),
           (QStringList{QStringLiteral("Привет."), QStringLiteral("Здравствуй!")}));
}

void MainWindowTest::exitClosesTheWindowAndWritesNothing() {
  QVERIFY(openForm());
  // Raw file bytes are read before exit and compared after it, so any rewrite shows even if it
  // leaves the lines themselves the same.
  const std::string words = m_workspace->read("Words.Dat");
  const std::string w2 = m_workspace->read("W2.Dat");
  typeText(Edit1, QStringLiteral("несказанное"));
  auto* N4 = child<QAction>("N4");
  N4->trigger();
  QVERIFY(!m_form->isVisible());
  QCOMPARE(m_workspace->read("Words.Dat"), words);
  QCOMPARE(m_workspace->read("W2.Dat"), w2);
}

void MainWindowTest::startupShowsTheCountOfLearnedPhrases_data() {
  QTest::addColumn<int>("keyLines");
  QTest::addColumn<bool>("empty");
  QTest::addColumn<QString>("count");
  // With empty true, Words.Dat has no lines at all, not even the header, and the count expected is
  // -1; a header alone gives 0.
  QTest::newRow("empty file") << 0 << true << QStringLiteral("-1");
  QTest::newRow("header only") << 0 << false << QStringLiteral("0");
  QTest::newRow("three keys") << 3 << false << QStringLiteral("3");
  QTest::newRow("a hundred keys") << 100 << false << QStringLiteral("100");
}

void MainWindowTest::startupShowsTheCountOfLearnedPhrases() {
  QFETCH(int, keyLines);
  QFETCH(bool, empty);
  QFETCH(QString, count);
  if (empty) {
    m_workspace->write("Words.Dat", {});
  } else {
    m_workspace->write("Words.Dat", {"Ключи"});
    std::string lines = m_workspace->read("Words.Dat");
    // Key lines are appended with CRLF endings to the header as written, and the whole is then
    // rewritten raw. For example, keyLines 3 adds KEY0^, KEY1^ and KEY2^.
    for (int i = 0; i < keyLines; ++i) lines += "KEY" + std::to_string(i) + "^\r\n";
    m_workspace->writeRaw("Words.Dat", lines);
  }
  // Opened without waiting, so the load is observed by QTRY_COMPARE instead.
  QVERIFY(openForm(false));
  auto* Timer3 = child<QTimer>("Timer3");
  QTRY_COMPARE(panel(0), kLoaded);
  QCOMPARE(panel(1), kLearned + count);
  QVERIFY(!Edit1->isReadOnly());
  // A successful startup load stops Timer3.
  QVERIFY(!Timer3->isActive());
  QVERIFY(!SpeedButton1->isEnabled());  // gated: the line is still empty
  QCOMPARE(QApplication::focusWidget(), Edit1);
  QVERIFY(openBoxes().isEmpty());
}

void MainWindowTest::missingWordsDatIsReportedAndLocksTheInput() {
  m_workspace->remove("Words.Dat");
  QVERIFY(openForm(false));

  // Window creation reports the file as it spells it, and the window opens.
  QTRY_COMPARE(openBoxes().size(), 1);
  QList<QMessageBox*> boxes = openBoxes();
  QCOMPARE(boxes[0]->text(), QStringLiteral("Cannot open file Base\\Words.dat.\nНе удалось открыть "
                                            "/home/user/Base/Words.dat: нет такого файла."));
  QCOMPARE(boxes[0]->icon(), QMessageBox::Critical);
  QVERIFY(m_form->isVisible());
  QVERIFY(!SpeedButton1->isEnabled());
  QVERIFY(!N3->isEnabled());
  dismiss(boxes[0]);

  // Timer3 comes next; its first tick reports the file as it spells it.
  auto* Timer3 = child<QTimer>("Timer3");
  QTRY_COMPARE(openBoxes().size(), 1);
  boxes = openBoxes();
  QCOMPARE(boxes[0]->text(), QStringLiteral("Cannot open file Base\\Words.Dat.\nНе удалось открыть "
                                            "/home/user/Base/Words.Dat: нет такого файла."));
  QCOMPARE(boxes[0]->icon(), QMessageBox::Critical);
  QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("Собеседник"));
  QCOMPARE(panel(0), kLoading);
  QCOMPARE(panel(1), QString());
  QVERIFY(Edit1->isReadOnly());
  QVERIFY(!SpeedButton1->isEnabled());
  // After a failed load Timer3 keeps running, now every 1000 ms, to retry, while the line stays
  // read-only.
  QVERIFY(Timer3->isActive());
  QCOMPARE(Timer3->interval(), 1000);
  dismiss(boxes[0]);

  // Retried without a new box, and the input stays locked.
  m_form->Timer3Timer();
  QVERIFY(openBoxes().isEmpty());
  QCOMPARE(panel(0), kLoading);
  QVERIFY(Edit1->isReadOnly());
  // A read-only line takes no typing, so the typed letter is dropped.
  typeText(Edit1, QStringLiteral("а"));
  QCOMPARE(Edit1->text(), QString());

  // Once the file is there, the next retry loads it.
  m_workspace->write("Words.Dat", {"Ключи", "ПРИВЕТ^Здравствуй!;"});
  // Called directly rather than waiting for a tick; a successful load stops the timer and unlocks
  // the line.
  m_form->Timer3Timer();
  QCOMPARE(panel(0), kLoaded);
  QCOMPARE(panel(1), kLearned + QStringLiteral("1"));
  QVERIFY(!Edit1->isReadOnly());
  QVERIFY(!Timer3->isActive());
}

void MainWindowTest::failedSayIsReportedAndKeepsTheLine() {
  QVERIFY(openForm());
  // W2.Dat is removed after loading, so the failure comes during a say whose phrase has no key and
  // is answered from that file.
  m_workspace->remove("W2.Dat");
  typeText(Edit1, QStringLiteral("как дела"));
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  QList<QMessageBox*> boxes = openBoxes();
  QCOMPARE(boxes.size(), 1);
  QCOMPARE(boxes[0]->text(), QStringLiteral("Cannot open file Base\\W2.Dat.\nНе удалось открыть "
                                            "/home/user/Base/W2.Dat: нет такого файла."));
  QCOMPARE(boxes[0]->icon(), QMessageBox::Critical);
  // errorBoxOpen is true while the box is up and false once it is dismissed.
  QVERIFY(m_form->errorBoxOpen());
  dismiss(boxes[0]);
  QVERIFY(!m_form->errorBoxOpen());

  // The window stays usable: the line keeps its text and Del says it again.
  QVERIFY(transcriptLines().isEmpty());
  QCOMPARE(Edit1->text(), QStringLiteral("как дела"));
  QVERIFY(SpeedButton1->isEnabled());
  QCOMPARE(QApplication::focusWidget(), Edit1);
  // With W2.Dat restored, the kept line is said again and now answered.
  m_workspace->write("W2.Dat", {"Расскажи ещё."});
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QCOMPARE(transcriptLines(),
           (QStringList{QStringLiteral("Как дела."), QStringLiteral("Расскажи ещё.")}));
}

void MainWindowTest::noSecondBoxAndNoHandlerWhileABoxIsOpen() {
  QVERIFY(openForm());
  // Both W2.Dat and Pause.Dat are gone, so the say fails, and any idle remark that fell due would
  // fail too and could open a box of its own.
  m_workspace->remove("W2.Dat");
  m_workspace->remove("Pause.Dat");
  typeText(Edit1, QStringLiteral("как дела"));
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  QCOMPARE(openBoxes().size(), 1);
  QMessageBox* box = openBoxes().front();

  // Ticks and commands that fall due while the box is open are not handled:
  // no idle tick is counted, nothing is said, no second box appears.
  for (int tick = 0; tick < 120; ++tick) m_form->Timer2Timer();
  m_form->Timer3Timer();
  // Both say handlers are called directly while the box is open, and neither may say anything or
  // open a box.
  m_form->SpeedButton1Click();
  m_form->N3Click();
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front(), box);
  QCOMPARE(box->text(), QStringLiteral("Cannot open file Base\\W2.Dat.\nНе удалось открыть "
                                       "/home/user/Base/W2.Dat: нет такого файла."));
  QCOMPARE(m_form->conversation().IdleCount, 0);
  QCOMPARE(panel(0), kLoaded);
  QVERIFY(transcriptLines().isEmpty());
  dismiss(box);
  QVERIFY(openBoxes().isEmpty());
}

void MainWindowTest::lastingIdleFailureIsReportedOncePerIdlePeriod() {
  QVERIFY(openForm());
  m_workspace->remove("Pause.Dat");
  int tick = 0;
  // Ticks until a box appears, capped at 60 so that a missing box ends the loop instead of looping
  // forever. The cap lies above kThreshold.
  while (openBoxes().isEmpty() && tick < 60) {
    m_form->Timer2Timer();
    ++tick;
  }
  // The first failing remark falls due on the 45th tick, the threshold.
  QCOMPARE(tick, kThreshold);
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("Cannot open file Base\\Pause.Dat.\nНе удалось открыть "
                          "/home/user/Base/Pause.Dat: нет такого файла."));
  // The failed remark leaves the idle count running, so it equals the ticks made.
  QCOMPARE(m_form->conversation().IdleCount, tick);
  dismiss(openBoxes().front());

  // Retried on every later tick, reported no more.
  for (int more = 1; more <= 30; ++more) {
    m_form->Timer2Timer();
    QVERIFY(openBoxes().isEmpty());
    QCOMPARE(m_form->conversation().IdleCount, tick + more);
  }
  QVERIFY(transcriptLines().isEmpty());

  // A completed say command starts a new idle period, whose failure is shown.
  typeText(Edit1, QStringLiteral("привет"));
  // Del on a non-empty line says it, which resets IdleCount to 0 and starts a new idle period.
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QCOMPARE(m_form->conversation().IdleCount, 0);
  for (tick = 0; openBoxes().isEmpty() && tick < 60; ++tick) m_form->Timer2Timer();
  QCOMPARE(tick, kThreshold);
  QCOMPARE(openBoxes().size(), 1);

  // So does a remark that succeeds again.
  dismiss(openBoxes().front());
  // A remark that succeeds resets IdleCount to 0 as well, so the next failure is again reported
  // after 45 ticks.
  m_workspace->write("Pause.Dat", {"Ну что же ты молчишь?"});
  m_form->Timer2Timer();
  QCOMPARE(m_form->conversation().IdleCount, 0);
  QCOMPARE(transcriptLines().last(), QStringLiteral("Ну что же ты молчишь?"));
  m_workspace->remove("Pause.Dat");
  for (tick = 0; openBoxes().isEmpty() && tick < 60; ++tick) m_form->Timer2Timer();
  QCOMPARE(tick, kThreshold);
  QCOMPARE(openBoxes().size(), 1);
}

void MainWindowTest::baseHeldByAnotherProgramEndsTheSayWithTheBusyBox() {
  QVERIFY(openForm());
  const std::string words = m_workspace->read("Words.Dat");
  const std::string w2 = m_workspace->read("W2.Dat");
  // Another program: a folder object of its own on the same Base folder.
  sobesednik::BaseFolder program(m_workspace->folder().location(), m_workspace->env());
  std::optional<sobesednik::BaseFolder::Lock> other = program.lock();
  // The lock must really be held, or the busy box below would test nothing.
  QVERIFY(other->held());

  typeText(Edit1, QStringLiteral("как дела"));
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("База занята другой программой. Повторите позже."));
  // The wait passes on the in-memory clock: exactly the window's limit.
  QCOMPARE(m_workspace->env().waited(), sobesednik::kViewLockWait);
  QVERIFY(transcriptLines().isEmpty());
  QCOMPARE(Edit1->text(), QStringLiteral("как дела"));
  QCOMPARE(m_workspace->read("Words.Dat"), words);
  QCOMPARE(m_workspace->read("W2.Dat"), w2);
  dismiss(openBoxes().front());

  // The idle remark that falls due meanwhile is put off without a box.
  for (int tick = 0; tick < kThreshold; ++tick) m_form->Timer2Timer();
  QVERIFY(openBoxes().isEmpty());
  // Ticks still count while the remark is put off, reaching kThreshold without a reset.
  QCOMPARE(m_form->conversation().IdleCount, kThreshold);
  QVERIFY(transcriptLines().isEmpty());

  // Once the other program lets go, the same line is said.
  other.reset();
  QTest::keyClick(Edit1, Qt::Key_Delete);
  QVERIFY(openBoxes().isEmpty());
  QCOMPARE(transcriptLines(),
           (QStringList{QStringLiteral("Как дела."), QStringLiteral("Расскажи ещё.")}));
}

void MainWindowTest::idleRemarkIsAppendedInRed() {
  QVERIFY(openForm());
  typeText(Edit1, QStringLiteral("привет"));
  QTest::keyClick(Edit1, Qt::Key_Delete);
  // Ticks 1 to 44 only, so the transcript still holds just the say's two lines; the 45th tick, the
  // threshold, brings the remark.
  for (int tick = 1; tick < kThreshold; ++tick) m_form->Timer2Timer();
  QCOMPARE(transcriptLines().size(), 2);
  m_form->Timer2Timer();
  QCOMPARE(transcriptLines().size(), 3);
  QCOMPARE(transcriptLines()[2], QStringLiteral("Ну что же ты молчишь?"));
  QCOMPARE(colourOfLine(0), QColor(0, 0, 0));
  QCOMPARE(colourOfLine(1), QColor(255, 0, 0));
  QCOMPARE(colourOfLine(2), QColor(255, 0, 0));
  QCOMPARE(m_form->conversation().IdleCount, 0);
  // The remark becomes LastReply, compared in its Windows-1251 form.
  QCOMPARE(m_form->conversation().LastReply,
           sobesednik::utf8ToCp1251("Ну что же ты молчишь?").value());
}

void MainWindowTest::ctrlZTakesBackTheLessonsNewestFirst() {
  QVERIFY(openForm());
  // Decoded lines are compared rather than raw bytes, so only the content of each file matters.
  auto lines = [this](const char* file) {
    return sobesednik::decodeBaseFile(m_workspace->read(file));
  };
  auto say = [this](const QString& phrase) {
    typeText(Edit1, phrase);
    // Return says the phrase, as Del and the button do.
    QTest::keyClick(Edit1, Qt::Key_Return);
  };
  say(QStringLiteral("привет"));  // answered by its key: learns nothing
  // The baselines are taken after «привет», which learns nothing, so undoing both later lessons
  // must bring the files back to exactly these lines.
  const auto words = lines("Words.Dat");
  const auto w1 = lines("W1.Dat");
  const auto w2 = lines("W2.Dat");
  say(QStringLiteral("как дела"));  // filed in W2.Dat, a new key
  say(QStringLiteral("кто ты?"));   // filed in W2.Dat, a new key
  QCOMPARE(transcriptLines().size(), 6);

  // A said phrase does not come back into the line; typing of its own is
  // undone first.
  QVERIFY(!Edit1->isUndoAvailable());
  typeText(Edit1, QStringLiteral("аб"));
  // The first Ctrl+Z undoes the line's own typing, not a lesson. The loop then empties the line's
  // undo stack before any lesson is reached.
  QTest::keyClick(Edit1, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(Edit1->text() != QStringLiteral("аб"));
  while (Edit1->isUndoAvailable()) QTest::keyClick(Edit1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Edit1->text(), QString());
  QCOMPARE(transcriptLines().size(), 6);
  QCOMPARE(colourOfLine(5), QColor(255, 0, 0));

  // With nothing left to undo in the line, Ctrl+Z forgets the newest lesson, «кто ты?», and greys
  // its phrase and reply while the earlier lines keep their colours.
  QTest::keyClick(Edit1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(panel(1), QStringLiteral("Урок фразы «Кто ты?» забыт."));
  QCOMPARE(colourOfLine(3), QColor(255, 0, 0));
  QCOMPARE(colourOfLine(4), QColor(150, 150, 150));
  QCOMPARE(colourOfLine(5), QColor(150, 150, 150));
  QTest::keyClick(Edit1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(panel(1), QStringLiteral("Урок фразы «Как дела.» забыт."));
  QCOMPARE(lines("Words.Dat"), words);
  QCOMPARE(lines("W1.Dat"), w1);
  QCOMPARE(lines("W2.Dat"), w2);
  QCOMPARE(colourOfLine(0), QColor(0, 0, 0));
  QCOMPARE(colourOfLine(1), QColor(255, 0, 0));
  for (int i = 2; i < 6; ++i) QCOMPARE(colourOfLine(i), QColor(150, 150, 150));
  // After both lessons are forgotten, the previous reply is again the one given to «привет».
  QCOMPARE(m_form->conversation().PrevReply, sobesednik::testing::cp("Здравствуй!"));

  // «привет» learned nothing: there is nothing left to take back.
  QTest::keyClick(Edit1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(panel(1), QStringLiteral("Забывать нечего: эти фразы ничему не научили."));
  QVERIFY(openBoxes().isEmpty());
}

QTEST_MAIN(MainWindowTest)
// A text file of `lines` lines: «фраза N» each.
QString writeText(const QTemporaryDir& folder, int lines) {
  const QString path = folder.filePath(QStringLiteral("text.txt"));
  QFile file(path);
  // Returns an empty string when the file can't be opened for writing.
  if (!file.open(QIODevice::WriteOnly)) return {};
  // Each line is UTF-8 encoded and ended by a single LF.
  for (int i = 1; i <= lines; ++i) file.write(QStringLiteral("фраза номер %1\n").arg(i).toUtf8());
  return path;
}

// Finds the open box named TeachSummary and ignores any other box; it returns null when there is
// none.
QMessageBox* summaryBox() {
  for (QMessageBox* box : sobesednik::testing::openBoxes())
    if (box->objectName() == QStringLiteral("TeachSummary")) return box;
  return nullptr;
}

void MainWindowTest::teachFromFileLocksTheInputAndShowsTheSummary() {
  QVERIFY(openForm());
  QTemporaryDir folder;
  const QString text = writeText(folder, 200);
  const std::string wordsBefore = m_workspace->read("Words.Dat");
  typeText(Edit1, QStringLiteral("привет"));
  // teachFromFile returns while teaching goes on, and until teaching ends the input stays locked.
  m_form->teachFromFile(text);
  QVERIFY(m_form->teaching());
  QVERIFY(Edit1->isReadOnly());
  QVERIFY(!SpeedButton1->isEnabled());
  QVERIFY(!N3->isEnabled());
  const int idleBefore = m_form->conversation().IdleCount;
  // Idle ticks that come during teaching are not counted.
  for (int tick = 0; tick < 100; ++tick) m_form->Timer2Timer();
  QCOMPARE(m_form->conversation().IdleCount, idleBefore);
  // Waits up to 20 seconds for teaching to end.
  QTRY_VERIFY_WITH_TIMEOUT(!m_form->teaching(), 20000);

  QMessageBox* box = summaryBox();
  QVERIFY(box != nullptr);
  QVERIFY2(
      box->text().startsWith(QStringLiteral("Обучение окончено: строк взято 200, пропущено 0.")),
      qPrintable(box->text()));
  // Key lines are all the lines of Words.Dat except its header.
  const std::size_t keyLines =
      sobesednik::decodeBaseFile(m_workspace->read("Words.Dat")).size() - 1;
  QVERIFY(keyLines > 1);
  QCOMPARE(panel(1), kLearned + QString::number(keyLines));
  QVERIFY(m_workspace->read("Words.Dat") != wordsBefore);
  QVERIFY(!Edit1->isReadOnly());
  QVERIFY(SpeedButton1->isEnabled());
  dismiss(box);
  // The text typed before teaching survives it, and saying it afterwards gives the usual two
  // lines.
  QCOMPARE(Edit1->text(), QStringLiteral("привет"));
  QVERIFY(SpeedButton1->isEnabled());
  QVERIFY(N3->isEnabled());
  QTest::mouseClick(SpeedButton1, Qt::LeftButton);
  QCOMPARE(transcriptLines().size(), 2);
}

void MainWindowTest::cancelledTeachChangesNoFile() {
  QVERIFY(openForm());
  QTemporaryDir folder;
  // 20000 lines keep teaching running long enough that Cancel is clicked while it is still in
  // progress.
  const QString text = writeText(folder, 20000);
  const std::string words = m_workspace->read("Words.Dat");
  const std::string w2 = m_workspace->read("W2.Dat");
  m_form->teachFromFile(text);
  auto* progress = m_form->findChild<QProgressDialog*>(QStringLiteral("TeachProgress"));
  QVERIFY(progress != nullptr);
  // The first push button found under the progress dialog is taken to be its Cancel button.
  QAbstractButton* cancel = progress->findChild<QPushButton*>();
  QVERIFY(cancel != nullptr);
  cancel->click();
  QTRY_VERIFY_WITH_TIMEOUT(!m_form->teaching(), 20000);
  QMessageBox* box = summaryBox();
  QVERIFY(box != nullptr);
  QCOMPARE(box->text(), QStringLiteral("Обучение отменено: файлы базы не изменены."));
  QCOMPARE(m_workspace->read("Words.Dat"), words);
  QCOMPARE(m_workspace->read("W2.Dat"), w2);
  // A cancelled teach leaves the count of learned phrases at the base's 1.
  QCOMPARE(panel(1), kLearned + QStringLiteral("1"));
  dismiss(box);
}

void MainWindowTest::failedTeachIsReportedAndChangesNoFile_data() {
  QTest::addColumn<bool>("readOnlyW2");
  QTest::addColumn<QString>("message");
  QTest::newRow("W2.Dat read-only")
      << true
      << QStringLiteral(
             "Cannot create file Base\\W2.Dat.\nНе удалось создать /home/user/Base/W2.Dat: доступ "
             "запрещён.\nОбучение не сохранено: файлы базы не изменены.");
  // This row's message depends on the temporary path, so the test builds it from the path.
  QTest::newRow("no such text file") << false << QString();
}

void MainWindowTest::failedTeachIsReportedAndChangesNoFile() {
  QFETCH(bool, readOnlyW2);
  QFETCH(QString, message);
  QVERIFY(openForm());
  QTemporaryDir folder;
  QString text = folder.filePath(QStringLiteral("missing.txt"));
  if (readOnlyW2) {
    text = writeText(folder, 50);
    // W2.Dat is made read-only through the workspace environment, so saving the lesson fails when
    // creating that file.
    m_workspace->env().setMode(m_workspace->folder().location() + "/Base/W2.Dat", 0444);
    message = message;
  } else {
    // Only this prefix is compared; the text that follows the colon isn't fixed by the test.
    message = QStringLiteral("Не удалось прочитать файл %1: ").arg(text);
  }
  const std::string words = m_workspace->read("Words.Dat");
  m_form->teachFromFile(text);
  QTRY_VERIFY_WITH_TIMEOUT(!m_form->teaching(), 20000);
  QCOMPARE(openBoxes().size(), 1);
  QVERIFY2(openBoxes().front()->text().startsWith(message),
           qPrintable(openBoxes().front()->text()));
  // Whichever way teaching fails, Words.Dat is left byte for byte as it was.
  QCOMPARE(m_workspace->read("Words.Dat"), words);
  QVERIFY(!Edit1->isReadOnly());
}

void MainWindowTest::replyContextMenuTellsWhyAndRemovesTheReply() {
  QVERIFY(openForm());
  typeText(Edit1, QStringLiteral("привет"));
  QTest::keyClick(Edit1, Qt::Key_Return);
  auto* RichEdit1 = child<QTextEdit>("RichEdit1");
  // Opens RichEdit1's context menu at the centre of the cursor rect for the chosen block by
  // sending the event to the viewport, then returns the popup that is active, or null.
  auto menuOn = [&](int line) {
    const QTextBlock block = RichEdit1->document()->findBlockByNumber(line);
    const QPoint pos = RichEdit1->cursorRect(QTextCursor(block)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, RichEdit1->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(RichEdit1->viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  QMenu* onPhrase = menuOn(0);
  QVERIFY(onPhrase != nullptr);
  // The user's own phrase gets no WhyReply item.
  QVERIFY(onPhrase->findChild<QAction*>(QStringLiteral("WhyReply")) == nullptr);
  onPhrase->close();

  QMenu* onReply = menuOn(1);
  QVERIFY(onReply != nullptr);
  auto* why = onReply->findChild<QAction*>(QStringLiteral("WhyReply"));
  QVERIFY(why != nullptr);
  QCOMPARE(why->text(), QStringLiteral("Почему такой ответ?"));
  why->trigger();
  onReply->close();
  QTRY_COMPARE(openBoxes().size(), 1);
  QCOMPARE(openBoxes().front()->windowTitle(), QStringLiteral("Собеседник"));
  QCOMPARE(openBoxes().front()->text(),
           QStringLiteral("В вашей фразе есть ключ «ПРИВЕТ» (в словах «привет»), и это один из "
                          "ответов, выученных для него: строка 2 файла Words.Dat."));
  dismiss(openBoxes().front());

  QMenu* again = menuOn(1);
  auto* never = again->findChild<QAction*>(QStringLiteral("NeverAgain"));
  QVERIFY(never != nullptr);
  QCOMPARE(never->text(), QStringLiteral("Больше так не отвечать"));
  // Removes this reply from its key; the key line stays, with no replies left after «^».
  never->trigger();
  again->close();
  QCOMPARE(panel(1), QStringLiteral("Этот ответ удалён у ключа «ПРИВЕТ» в Words.Dat."));
  QCOMPARE(sobesednik::decodeBaseFile(m_workspace->read("Words.Dat")),
           sobesednik::testing::cpLines({"Ключи", "ПРИВЕТ^"}));
}

// Each text that panel 1 shows, with typical words in it, fits the panel at
// the window's default size in the window's font: nothing is cut.
void MainWindowTest::statusTextsFitPanel1_data() {
  using namespace sobesednik;
  QTest::addColumn<QString>("text");
  // Filled with longer typical phrases, so the forgotten-lesson text is as long as it usually
  // gets.
  Lesson lesson;
  lesson.filedIn = kW2Dat;
  lesson.filedLine = sobesednik::testing::cp("как дела у тебя");
  lesson.keyLine = sobesednik::testing::cp("КАК ДЕЛА У ТЕБЯ^");
  lesson.attachedKey = sobesednik::testing::cp("ПРИВЕТ");
  lesson.attachedReply = sobesednik::testing::cp("Как дела у тебя.;");
  ReplyOrigin keyReply;
  keyReply.source = ReplySource::kKeyword;
  keyReply.file = kWordsDat;
  keyReply.key = sobesednik::testing::cp("ПРИВЕТ");
  ReplyOrigin line;
  line.source = ReplySource::kMemory;
  line.file = kW2Dat;
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"learned", text::learned(1'000'000)},
      {"refused character", text::refusedCharacter("😀")},
      {"nothing to forget", text::nothingToForget()},
      {"lesson forgotten",
       text::lessonForgotten(lesson, sobesednik::testing::cp("Как дела у тебя."), ForgetOutcome{},
                             0)},
      {"teach undone", text::teachUndone()},
      {"teach undo refused", text::teachUndoRefused()},
      {"reply removed", text::neverAgainDone(keyReply, NeverAgainOutcome::kRemoved)},
      {"line removed", text::neverAgainDone(line, NeverAgainOutcome::kRemoved)},
      {"reply gone", text::neverAgainDone(line, NeverAgainOutcome::kNotFound)},
  };
  // One row per text, named by its case, holding the text converted to a QString.
  for (const auto& t : texts) QTest::newRow(t.name) << qtText(t.text);
  // The longest of the three files' names.
  ReplyOrigin remark;
  remark.source = ReplySource::kRepeat;
  remark.file = kPovtorDat;
  // Uses the kPovtorDat origin, so the text carries the longest of the three file names.
  QTest::newRow("last line kept") << qtText(
      text::neverAgainDone(remark, NeverAgainOutcome::kLastLine));
}

void MainWindowTest::statusTextsFitPanel1() {
  QFETCH(QString, text);
  QVERIFY(openForm());
  auto* panel1 = child<QLabel>("Panel1");
  // A framed label keeps half an "x" free at its side (QLabel::indent).
  const int indent = panel1->indent() >= 0
                         ? panel1->indent()
                         : panel1->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  // The room for text is the contents width less both margins and one indent. For example,
  // contents 300, margin 0 and indent 3 leave 297.
  const int room = panel1->contentsRect().width() - 2 * panel1->margin() - indent;
  const int width = panel1->fontMetrics().horizontalAdvance(text);
  // On failure the message gives the width, the room and the text.
  QVERIFY2(width <= room,
           qPrintable(QStringLiteral("%1 px of %2: %3").arg(width).arg(room).arg(text)));
}

// Without a mouse: «Правка» holds both items for the last reply, and the
// context-menu key or Shift+F10 in the input line opens the reply menu on
// the line where a selection in the transcript starts.
void MainWindowTest::replyItemsWorkFromTheKeyboard_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("the context-menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
  QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void MainWindowTest::replyItemsWorkFromTheKeyboard() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QVERIFY(openForm());
  auto* editMenu = child<QMenu>("N6");
  auto* why = child<QAction>("WhyLastReply");
  auto* never = child<QAction>("NeverAgainLastReply");
  QCOMPARE(why->text(), QStringLiteral("&Почему такой ответ?"));
  QCOMPARE(never->text(), QStringLiteral("Больше так &не отвечать"));
  QVERIFY(editMenu->actions().contains(why) && editMenu->actions().contains(never));
  // aboutToShow is emitted by hand so that the menu updates its items' enabled state without being
  // shown.
  emit editMenu->aboutToShow();
  // Before any reply both items are disabled.
  QVERIFY2(!why->isEnabled() && !never->isEnabled(), "no reply yet");

  typeText(Edit1, QStringLiteral("привет"));
  QTest::keyClick(Edit1, Qt::Key_Return);
  emit editMenu->aboutToShow();
  QVERIFY(why->isEnabled() && never->isEnabled());
  why->trigger();
  QTRY_COMPARE(openBoxes().size(), 1);
  QVERIFY2(openBoxes().front()->text().contains(QStringLiteral("ключ «ПРИВЕТ»")),
           qPrintable(openBoxes().front()->text()));
  dismiss(openBoxes().front());

  // Nothing selected: the key leaves the input line's own menu alone.
  auto* RichEdit1 = child<QTextEdit>("RichEdit1");
  // The key is sent to Edit1 with nothing selected in RichEdit1. Any menu that opens must lack the
  // reply items.
  QTest::keyClick(Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu == nullptr || menu->findChild<QAction*>(QStringLiteral("WhyReply")) == nullptr);
  if (menu != nullptr) menu->close();
  // The user's own phrase selected: no reply items either.
  RichEdit1->setTextCursor(RichEdit1->document()->find(QStringLiteral("Привет.")));
  QTest::keyClick(Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu == nullptr || menu->findChild<QAction*>(QStringLiteral("WhyReply")) == nullptr);
  if (menu != nullptr) menu->close();

  // The reply selected: its menu opens, and «Больше так не отвечать» acts on it.
  RichEdit1->setTextCursor(RichEdit1->document()->find(QStringLiteral("Здравствуй")));
  // Selecting in RichEdit1 through code leaves the focus in Edit1, where the key is pressed.
  QCOMPARE(QApplication::focusWidget(), Edit1);
  QTest::keyClick(Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  auto* remove = menu->findChild<QAction*>(QStringLiteral("NeverAgain"));
  QVERIFY(remove != nullptr);
  remove->trigger();
  menu->close();
  // The removal works on the selected reply just as it does from the mouse menu.
  QCOMPARE(panel(1), QStringLiteral("Этот ответ удалён у ключа «ПРИВЕТ» в Words.Dat."));
  QCOMPARE(sobesednik::decodeBaseFile(m_workspace->read("Words.Dat")),
           sobesednik::testing::cpLines({"Ключи", "ПРИВЕТ^"}));
}

#include "main_window_test.moc"
