// Tests of the phrase-base window «База фраз» opened from Form1's menu over a
// small phrase base of its own: search, removal of a line, a reply edited
// after a refusal, a key added, a line that another program changed meanwhile;
// the count of learned phrases in panel 1 following each change.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "base_table_model.h"
#include "base_window.h"
#include "main_window.h"
#include "qt_text.h"
#include "texts.h"
#include "ui_helpers.h"
#include "workspace.h"

using sobesednik::BaseWindow;
using sobesednik::qtText;
using sobesednik::testing::kLearned;
using sobesednik::testing::kLoaded;
using sobesednik::testing::typeText;
using sobesednik::testing::Workspace;
namespace text = sobesednik::text;

class BaseWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menuOpensTheWindowOverEveryFile();
  void searchKeepsTheLinesThatHoldTheText_data();
  void searchKeepsTheLinesThatHoldTheText();
  void removingALineSavesItAndTheCountFollows();
  void aReplyEditedAfterARefusal();
  void aKeyAdded();
  void aLineAnotherProgramChangedIsReported();
  void closedItLetsGoOfTheLinesAndReadsThemAgainWhenOpened();

 private:
  bool openBase();
  template <class T>
  T* child(const char* name) const {
    return m_base->findChild<T*>(QString::fromLatin1(name));
  }
  QString panel1() const { return m_form->findChild<QLabel*>(QStringLiteral("Panel1"))->text(); }
  QString status() const { return child<QLabel>("BaseStatus")->text(); }
  // Makes row `row` of the table the chosen one, as a click would.
  void choose(int row) {
    auto* table = child<QTableView>("BaseTable");
    table->setCurrentIndex(table->model()->index(row, 0));
  }
  void click(const char* button) { child<QPushButton>(button)->click(); }
  void write(const QString& text) {
    auto* field = child<QLineEdit>("BaseText");
    field->clear();
    typeText(field, text);
  }
  QString cell(int row, int column) const {
    const QAbstractItemModel* model = child<QTableView>("BaseTable")->model();
    return model->data(model->index(row, column)).toString();
  }

  std::unique_ptr<Workspace> m_workspace;
  std::unique_ptr<TForm1> m_form;
  BaseWindow* m_base = nullptr;
};

void BaseWindowTest::init() {
  m_workspace = std::make_unique<Workspace>();
  m_workspace->writeSmallBase();
  m_workspace->write("Words.Dat", {"Ключи", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;"});
}

void BaseWindowTest::cleanup() {
  m_form.reset();
  m_workspace.reset();
}

// Builds Form1, waits for the startup load and opens «База фраз…».
bool BaseWindowTest::openBase() {
  m_form = std::make_unique<TForm1>(m_workspace->folder(),
                                    std::make_unique<sobesednik::testing::FixedDraw>(44));
  m_form->findChild<QTimer*>(QStringLiteral("Timer2"))->stop();
  m_form->show();
  if (!QTest::qWaitForWindowExposed(m_form.get())) return false;
  const auto* panel0 = m_form->findChild<QLabel*>(QStringLiteral("Panel0"));
  if (!QTest::qWaitFor([&] { return panel0->text() == kLoaded; })) return false;
  auto* item = m_form->findChild<QAction*>(QStringLiteral("N8"));
  if (item == nullptr || item->text() != qtText(text::baseWindowItem())) return false;
  item->trigger();
  m_base = m_form->baseWindow();
  return m_base != nullptr && m_base->isVisible() && !m_base->isModal();
}

void BaseWindowTest::menuOpensTheWindowOverEveryFile() {
  QVERIFY(openBase());
  QCOMPARE(m_base->windowTitle(), QStringLiteral("База фраз"));
  // Words.Dat's two key lines and one line in each of the other five files,
  // each file under its header row; last the header of Name.Dat, which is
  // missing: no name is known.
  auto* table = child<QTableView>("BaseTable");
  QCOMPARE(table->model()->rowCount(), 2 + 1 + 5 * 2 + 1);
  QCOMPARE(cell(13, 0), QStringLiteral("Name.Dat — строк: 0"));
  QCOMPARE(cell(0, 0), QStringLiteral("Words.Dat — строк: 2"));
  QCOMPARE(cell(1, 0), QStringLiteral("2"));
  QCOMPARE(cell(1, 1), QStringLiteral("ПРИВЕТ"));
  QCOMPARE(cell(1, 2), QStringLiteral("Здравствуй!;Хай;"));
  QCOMPARE(cell(3, 0), QStringLiteral("W1.Dat — строк: 1"));
  QCOMPARE(cell(4, 2), QStringLiteral("Не знаю."));
  QCOMPARE(table->columnSpan(0, 0), 3);
  QCOMPARE(child<QLabel>("BaseShown")->text(), QStringLiteral("Всего строк: 7"));
  // Choosing a key line lists its replies and puts the line in the text field.
  choose(1);
  auto* replies = child<QListWidget>("BaseReplies");
  QCOMPARE(replies->count(), 2);
  QCOMPARE(replies->item(1)->text(), QStringLiteral("Хай"));
  QCOMPARE(child<QLineEdit>("BaseText")->text(), QStringLiteral("ПРИВЕТ^Здравствуй!;Хай;"));
}

void BaseWindowTest::searchKeepsTheLinesThatHoldTheText_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("a reply, letters folded")
      << QStringLiteral("хай") << QStringList{QStringLiteral("Здравствуй!;Хай;")};
  QTest::newRow("a key") << QStringLiteral("пока") << QStringList{QStringLiteral("До встречи.;")};
  QTest::newRow("a line of Pause.Dat")
      << QStringLiteral("ну") << QStringList{QStringLiteral("Ну что же ты молчишь?")};
  QTest::newRow("nothing") << QStringLiteral("нигде") << QStringList{};
}

void BaseWindowTest::searchKeepsTheLinesThatHoldTheText() {
  QFETCH(QString, query);
  QFETCH(QStringList, texts);
  QVERIFY(openBase());
  typeText(child<QLineEdit>("BaseSearch"), query);
  const QAbstractItemModel* model = child<QTableView>("BaseTable")->model();
  QStringList shown;
  for (int row = 0; row < model->rowCount(); ++row)
    if (!static_cast<const sobesednik::BaseTableModel*>(model)->isHeader(row))
      shown.append(cell(row, 2));
  QCOMPARE(shown, texts);
  QCOMPARE(child<QLabel>("BaseShown")->text(),
           QStringLiteral("Найдено строк: %1").arg(texts.size()));
}

void BaseWindowTest::removingALineSavesItAndTheCountFollows() {
  QVERIFY(openBase());
  QCOMPARE(panel1(), kLearned + QStringLiteral("2"));
  choose(2);
  click("RemoveLine");
  QCOMPARE(status(), qtText(text::lineRemoved()));
  Workspace expected;
  expected.write("Words.Dat", {"Ключи", "ПРИВЕТ^Здравствуй!;Хай;"});
  QCOMPARE(m_workspace->folder().loadLines("Base\\Words.Dat"),
           expected.folder().loadLines("Base\\Words.Dat"));
  QCOMPARE(panel1(), kLearned + QStringLiteral("1"));
  QCOMPARE(child<QTableView>("BaseTable")->model()->rowCount(), 1 + 1 + 5 * 2 + 1);
}

void BaseWindowTest::aReplyEditedAfterARefusal() {
  QVERIFY(openBase());
  choose(1);
  child<QListWidget>("BaseReplies")->setCurrentRow(1);
  QCOMPARE(child<QLineEdit>("BaseText")->text(), QStringLiteral("Хай"));
  const std::string before = m_workspace->read("Words.Dat");
  write(QStringLiteral("Салют;всем"));
  click("ReplaceReply");
  QCOMPARE(status(), qtText(text::semicolonInReply()));
  QCOMPARE(m_workspace->read("Words.Dat"), before);
  // The text and the reply chosen stay, to be put right.
  QCOMPARE(child<QLineEdit>("BaseText")->text(), QStringLiteral("Салют;всем"));
  QCOMPARE(child<QListWidget>("BaseReplies")->currentRow(), 1);
  // A character that Windows-1251 lacks never reaches the field.
  write(QStringLiteral("Салют 日"));
  QCOMPARE(child<QLineEdit>("BaseText")->text(), QStringLiteral("Салют "));
  QVERIFY2(status().contains(QStringLiteral("日")), qPrintable(status()));
  write(QStringLiteral("Салют"));
  click("ReplaceReply");
  QCOMPARE(status(), qtText(text::replyReplaced()));
  QCOMPARE(cell(1, 2), QStringLiteral("Здравствуй!;Салют;"));
  QCOMPARE(child<QListWidget>("BaseReplies")->item(1)->text(), QStringLiteral("Салют"));
}

void BaseWindowTest::aKeyAdded() {
  QVERIFY(openBase());
  write(QStringLiteral("как дела^Хорошо."));
  click("AddKey");
  QCOMPARE(status(), qtText(text::keyAdded(3)));
  QCOMPARE(cell(3, 1), QStringLiteral("КАК ДЕЛА"));
  QCOMPARE(cell(3, 2), QStringLiteral("Хорошо.;"));
  QCOMPARE(panel1(), kLearned + QStringLiteral("3"));
  write(QStringLiteral("привет^Салют"));
  click("AddKey");
  QCOMPARE(status(), qtText(text::keyExists("\xCF\xD0\xC8\xC2\xC5\xD2", 1)));
}

void BaseWindowTest::aLineAnotherProgramChangedIsReported() {
  QVERIFY(openBase());
  m_workspace->write("Words.Dat", {"Ключи", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"});
  choose(1);
  click("RemoveLine");
  QCOMPARE(status(), qtText(text::baseLineGone()));
  QCOMPARE(cell(1, 2), QStringLiteral("Хай;"));
  QCOMPARE(panel1(), kLearned + QStringLiteral("2"));
}

// Closed, the window lets go of its copy of the files; opened again, it lists
// them as they are now, with the search it had.
void BaseWindowTest::closedItLetsGoOfTheLinesAndReadsThemAgainWhenOpened() {
  QVERIFY(openBase());
  auto* search = child<QLineEdit>("BaseSearch");
  search->setText(QStringLiteral("прив"));
  auto* table = child<QTableView>("BaseTable");
  QCOMPARE(table->model()->rowCount(), 2);
  m_base->close();
  QCOMPARE(table->model()->rowCount(), 0);
  m_workspace->write("Words.Dat", {"Ключи", "ПРИВЕТ^Хай;", "ПРИВЕТИК^Ой.;"});
  m_form->findChild<QAction*>(QStringLiteral("N8"))->trigger();
  QVERIFY(m_base->isVisible());
  QCOMPARE(search->text(), QStringLiteral("прив"));
  QCOMPARE(table->model()->rowCount(), 3);
  QCOMPARE(cell(2, 1), QStringLiteral("ПРИВЕТИК"));
}

QTEST_MAIN(BaseWindowTest)
#include "base_window_test.moc"
