// Tests of the window's small parts: the text conversion, the input line and
// its validator, the transcript, the Del filter and the error box.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "cp1251_text.h"
#include "delete_shortcut_filter.h"
#include "error_box.h"
#include "input_line_edit.h"
#include "rich_edit_transcript.h"
#include "ui_helpers.h"
#include "workspace.h"

using namespace sobesednik;

using sobesednik::testing::openBoxes;
using sobesednik::testing::typeText;

namespace {

std::string bytes(std::string_view utf8) {
  return utf8ToCp1251(utf8).value();
}

QColor colourOfBlock(const QTextEdit& view, int block) {
  return view.document()->findBlockByNumber(block).charFormat().foreground().color();
}

}  // namespace

class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyByteSurvivesTheRoundTrip();
  void validatorAcceptsOnlyWindows1251_data();
  void validatorAcceptsOnlyWindows1251();
  void inputLineTakesCyrillicAndRefusesTheRest();
  void inputLineReadsAndClearsBytes();
  void transcriptKeepsLogicalLines();
  void transcriptColoursLines();
  void transcriptScrollsToTheNewestLine();
  void transcriptClears();
  void deleteGoesToTheShortcutOnlyWhileItIsEnabled();
  void errorBoxShowsOneBoxAtATime();
};

void WindowPartsTest::everyByteSurvivesTheRoundTrip() {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString text = fromCp1251(byte);
    QCOMPARE(text.size(), 1);
    if (b == 0x98) {
      // Unassigned in Windows-1251: shown, but never taken back as input.
      QVERIFY(!toCp1251(text).has_value());
      continue;
    }
    QCOMPARE(toCp1251(text).value_or("none"), byte);
  }
  QCOMPARE(fromCp1251(bytes("Привет, мир!")), QStringLiteral("Привет, мир!"));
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
  QTest::newRow("line feed") << QStringLiteral("раз\nдва") << false;
  QTest::newRow("carriage return") << QStringLiteral("раз\rдва") << false;
}

void WindowPartsTest::validatorAcceptsOnlyWindows1251() {
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  Cp1251Validator validator;
  int pos = 0;
  QCOMPARE(validator.validate(text, pos) == QValidator::Acceptable, accepted);
}

void WindowPartsTest::inputLineTakesCyrillicAndRefusesTheRest() {
  QLineEdit edit;
  edit.setValidator(new Cp1251Validator(&edit));
  typeText(&edit, QStringLiteral("Привет"));
  QCOMPARE(edit.text(), QStringLiteral("Привет"));

  for (const QString& foreign : testing::kNotInCp1251) {
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, foreign, Qt::NoModifier);
    QCOMPARE(edit.text(), QStringLiteral("Привет"));
  }

  // A paste that holds one foreign character is refused whole; nothing is
  // turned into "?".
  QApplication::clipboard()->setText(QStringLiteral(" мир 日"));
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет"));
  QApplication::clipboard()->setText(QStringLiteral(" мир\nи всё"));
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет"));
  QApplication::clipboard()->setText(QStringLiteral(", мир"));
  edit.paste();
  QCOMPARE(edit.text(), QStringLiteral("Привет, мир"));
}

void WindowPartsTest::inputLineReadsAndClearsBytes() {
  QLineEdit edit;
  LineEditInput input(edit);
  edit.setText(QStringLiteral("Ёжик €"));
  QCOMPARE(input.text(), bytes("Ёжик €"));
  input.clear();
  QCOMPARE(edit.text(), QString());
  QCOMPARE(input.text(), std::string());

  // Text set past the validator is never read with substitutes.
  edit.setText(QStringLiteral("日"));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, input.text());
}

void WindowPartsTest::transcriptKeepsLogicalLines() {
  QTextEdit view;
  view.resize(200, 100);
  view.show();
  RichEditTranscript transcript(view);
  QCOMPARE(transcript.count(), std::size_t{0});
  QCOMPARE(transcript.line(0), std::string());

  const std::string longLine =
      bytes(std::string(40, 'x') + " Очень длинная строка " + std::string(300, 'y'));
  transcript.append(bytes("Привет."), Speaker::kUser);
  transcript.append(longLine, Speaker::kSystem);
  transcript.append("", Speaker::kSystem);
  QCOMPARE(transcript.count(), std::size_t{3});
  QCOMPARE(transcript.line(0), bytes("Привет."));
  QCOMPARE(transcript.line(1), longLine);
  QCOMPARE(transcript.line(2), std::string());
  QCOMPARE(transcript.line(3), std::string());
  QCOMPARE(view.document()->blockCount(), 3);
  QCOMPARE(view.document()->findBlockByNumber(0).text(), QStringLiteral("Привет."));
  // Wrapped on screen, still one line.
  QVERIFY(view.document()->findBlockByNumber(1).layout()->lineCount() > 1);
}

void WindowPartsTest::transcriptColoursLines() {
  QTextEdit view;
  RichEditTranscript transcript(view);
  transcript.append(bytes("Привет."), Speaker::kUser);
  transcript.append(bytes("Здравствуй!"), Speaker::kSystem);
  transcript.append(bytes("Как дела?"), Speaker::kUser);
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
  for (int i = 0; i < 200; ++i)
    transcript.append(bytes("Строка " + std::to_string(i)), Speaker::kUser);
  QScrollBar* bar = view.verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  QCOMPARE(bar->value(), bar->maximum());
}

void WindowPartsTest::transcriptClears() {
  QTextEdit view;
  RichEditTranscript transcript(view);
  transcript.clear();
  QCOMPARE(transcript.count(), std::size_t{0});
  transcript.append(bytes("Раз."), Speaker::kUser);
  transcript.append(bytes("Два."), Speaker::kSystem);
  transcript.clear();
  QCOMPARE(transcript.count(), std::size_t{0});
  QVERIFY(view.document()->isEmpty());
  transcript.append(bytes("Три."), Speaker::kSystem);
  QCOMPARE(transcript.count(), std::size_t{1});
  QCOMPARE(view.document()->blockCount(), 1);
  QCOMPARE(colourOfBlock(view, 0), QColor(255, 0, 0));
}

void WindowPartsTest::deleteGoesToTheShortcutOnlyWhileItIsEnabled() {
  QMainWindow window;
  auto* edit = new QLineEdit(&window);
  window.setCentralWidget(edit);
  auto* say = new QAction(&window);
  say->setShortcut(QKeySequence(Qt::Key_Delete));
  window.addAction(say);
  edit->installEventFilter(new DeleteShortcutFilter(say, edit));
  int said = 0;
  connect(say, &QAction::triggered, this, [&said] { ++said; });
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  edit->setFocus();

  edit->setText(QStringLiteral("абв"));
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Delete);
  QCOMPARE(said, 1);
  QCOMPARE(edit->text(), QStringLiteral("абв"));
  QTest::keyClick(edit, Qt::Key_Delete, Qt::KeypadModifier);
  QCOMPARE(said, 2);

  // Ctrl+Del is the line edit's own.
  QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(said, 2);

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
  auto* errors = new ErrorBox(&window, [&closed] { ++closed; });
  QVERIFY(!errors->isOpen());

  QVERIFY(errors->show(QStringLiteral("Cannot open file Base\\X.Dat")));
  QVERIFY(errors->isOpen());
  QList<QMessageBox*> boxes = openBoxes();
  QCOMPARE(boxes.size(), 1);
  QMessageBox* box = boxes.front();
  QCOMPARE(box->icon(), QMessageBox::Critical);
  QCOMPARE(box->windowTitle(), applicationTitle());
  QCOMPARE(box->text(), QStringLiteral("Cannot open file Base\\X.Dat."));
  QCOMPARE(box->windowModality(), Qt::WindowModal);

  QVERIFY(!errors->show(QStringLiteral("Cannot open file Base\\Pause.Dat")));
  QCOMPARE(openBoxes().size(), 1);
  QCOMPARE(closed, 0);

  box->button(QMessageBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(closed, 1);
  QVERIFY(!errors->isOpen());
  QCOMPARE(openBoxes().size(), 0);

  QVERIFY(errors->show(QStringLiteral("Cannot create file Base\\W2.Dat")));
  QCOMPARE(openBoxes().front()->text(), QStringLiteral("Cannot create file Base\\W2.Dat."));
  openBoxes().front()->button(QMessageBox::Ok)->click();
  QCOMPARE(closed, 2);
}

QTEST_MAIN(WindowPartsTest)
#include "window_parts_test.moc"
