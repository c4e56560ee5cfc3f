#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "base_folder.h"
#include "clock_random.h"
#include "cp1251_text.h"
#include "delete_shortcut_filter.h"
#include "error_box.h"
#include "first_paint.h"
#include "input_line_edit.h"
#include "paste_as_one_line.h"
#include "reply_engine.h"
#include "rich_edit_transcript.h"
#include "status_notice.h"
#include "teach_runner.h"
#include "transcript_keys.h"
#include "window_placement.h"

using namespace sobesednik;

namespace {

// Outer size at 96 dots per inch, frame included.
constexpr QSize kOuterSize(569, 408);
constexpr int kStartupTickMs = 1;
constexpr int kStartupRetryMs = 1000;
constexpr int kIdleTickMs = 1000;
constexpr int kPanel0Width = 150;

QString caption() {
  return QStringLiteral("Разработчик: Лагунов Ефим. v1.00");
}
QString loadingText() {
  return QStringLiteral("Идёт загрузка подождите...");
}
QString loadedText() {
  return QStringLiteral("Загрузка окончена");
}
QString learnedText() {
  return QStringLiteral("Загружено фраз выученных программой: ");
}

// The form's font: MS Sans Serif 8 points where it exists (11 pixels high at
// 96 dots per inch), otherwise the nearest sans serif at the same height.
QFont formFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

// A frame drawn like a tab control that has no tabs.
QFrame* newTabControl(const QString& name, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  return frame;
}

// Gives `widget` the button-face colour as the background of its text.
void useButtonFace(QWidget* widget) {
  QPalette palette = widget->palette();
  const QColor face = palette.color(QPalette::Button);
  palette.setColor(QPalette::Base, face);
  palette.setColor(QPalette::Window, face);
  widget->setPalette(palette);
}

// A menu whose separator lines show no text: a separator that carries a
// shortcut is still drawn as a plain line.
class PlainSeparatorMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    if (action->isSeparator()) option->text.clear();
  }
};

}  // namespace

TForm1::TForm1(BaseFolder& folder, std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(caption());
  setFont(formFont());
  useButtonFace(this);

  createMenu();
  createTranscriptArea();
  createInputArea();
  createStatusBar();
  createEngine(folder, std::move(random));
  createTeach(folder);
  createErrorBox();
  createTimers();
  connectSignals();
  placeOnDesktop();
  Timer1Timer();

  // The window goes on the screen at once, showing that it loads; reading the
  // phrase base, which takes seconds for a large one, waits until it is
  // painted: first the creation's load, then Timer3 with the startup load.
  showLoading();
  runAfterFirstPaint(this, [this] {
    FormCreate();
    Timer3->start();
  });
}

TForm1::~TForm1() = default;

const ConversationState& TForm1::conversation() const {
  return m_engine->state();
}

bool TForm1::errorBoxOpen() const {
  return m_errorBox->isOpen();
}

void TForm1::showBaseFolder(const QString& notice) {
  StatusBar1->setToolTip(notice);
}

void TForm1::createMenu() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  N1 = new PlainSeparatorMenu(QStringLiteral("&Система"), MainMenu1);
  MainMenu1->addMenu(N1);
  N1->setObjectName(QStringLiteral("N1"));
  N2 = N1->addAction(QStringLiteral("&Новый диалог"));
  N2->setObjectName(QStringLiteral("N2"));
  N5 = N1->addAction(QStringLiteral("&Обучить из файла…"));
  N5->setObjectName(QStringLiteral("N5"));
  // A separator line in the menu that carries the Del shortcut of the say
  // command.
  N3 = new QAction(this);
  N3->setObjectName(QStringLiteral("N3"));
  N3->setSeparator(true);
  N3->setShortcut(QKeySequence(Qt::Key_Delete));
  N1->addAction(N3);
  N4 = N1->addAction(QStringLiteral("В&ыход"));
  N4->setObjectName(QStringLiteral("N4"));
  N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // F10 opens "Система" as in other desktop programs. Alt pressed and released
  // alone marks it for Down to open: the bar does that itself, in the styles
  // that ask for it (Fusion and Windows do).
  auto* openMenu = new QAction(this);
  openMenu->setObjectName(QStringLiteral("OpenMenuF10"));
  openMenu->setShortcut(QKeySequence(Qt::Key_F10));
  addAction(openMenu);
  connect(openMenu, &QAction::triggered, this,
          [this] { menuBar()->setActiveAction(N1->menuAction()); });
}

void TForm1::createTranscriptArea() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  TabControl1 = newTabControl(QStringLiteral("TabControl1"), central);
  RichEdit1 = new QTextEdit(TabControl1);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  RichEdit1->setAcceptRichText(false);
  useButtonFace(RichEdit1);
  auto* frame = new QVBoxLayout(TabControl1);
  frame->setContentsMargins(3, 5, 4, 4);
  frame->addWidget(RichEdit1);
  column->addWidget(TabControl1, 1);
}

void TForm1::createInputArea() {
  TabControl2 = newTabControl(QStringLiteral("TabControl2"), centralWidget());
  TabControl2->setFixedHeight(30);

  Edit1 = new QLineEdit(TabControl2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedHeight(21);
  // A refused character is named in panel 1 for a few seconds.
  Edit1->setValidator(new Cp1251Validator(Edit1, [this](const QString& character) {
    if (m_notice != nullptr) m_notice->show(refusedCharacterNotice(character));
  }));
  Edit1->installEventFilter(new DeleteShortcutFilter(N3, Edit1));
  new PasteAsOneLine(Edit1);
  new TranscriptKeys(Edit1, RichEdit1);
  useButtonFace(Edit1);

  SpeedButton1 = new QToolButton(TabControl2);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Сказать"));
  SpeedButton1->setToolTip(QStringLiteral("Enter или Del"));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->setFixedSize(89, 22);

  auto* row = new QHBoxLayout(TabControl2);
  row->setContentsMargins(3, 5, 3, 3);
  row->setSpacing(4);
  row->addWidget(Edit1, 1);
  row->addWidget(SpeedButton1);
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(TabControl2);
}

void TForm1::createStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  m_panel0 = new QLabel(StatusBar1);
  m_panel0->setObjectName(QStringLiteral("Panel0"));
  m_panel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // 150 pixels, or as much as the font in use needs to show the loading text
  // whole (DejaVu Sans, where the designed font is missing, needs more).
  m_panel0->setText(loadingText());
  m_panel0->setFixedWidth(std::max(kPanel0Width, m_panel0->sizeHint().width()));
  m_panel0->clear();
  m_panel1 = new QLabel(StatusBar1);
  m_panel1->setObjectName(QStringLiteral("Panel1"));
  m_panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Panel 1 takes the rest of the bar, so the count is always readable whole.
  StatusBar1->addWidget(m_panel0);
  StatusBar1->addWidget(m_panel1, 1);
  m_notice = new StatusNotice(m_panel1);
}

void TForm1::createEngine(BaseFolder& folder, std::unique_ptr<RandomSource> random) {
  m_transcript = std::make_unique<RichEditTranscript>(*RichEdit1);
  m_input = std::make_unique<LineEditInput>(*Edit1);
  m_random = random ? std::move(random) : std::make_unique<ClockRandom>();
  m_engine = std::make_unique<ReplyEngine>(folder, *m_input, *m_transcript, *m_random,
                                           std::chrono::milliseconds(kLockWaitMs));
}

void TForm1::createTeach(BaseFolder& folder) {
  m_teach = new TeachRunner(this, folder);
  connect(m_teach, &TeachRunner::finished, this, &TForm1::finishTeach);
}

void TForm1::createErrorBox() {
  // Once the box is gone, the gating and the focus are brought up to date.
  m_errorBox = new ErrorBox(this, [this] { Timer1Timer(); });
}

void TForm1::createTimers() {
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(kIdleTickMs);
  Timer2->start();

  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  Timer3->setInterval(kStartupTickMs);
  // Started once the window has been painted.
}

void TForm1::connectSignals() {
  connect(N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(N3, &QAction::triggered, this, &TForm1::N3Click);
  connect(N4, &QAction::triggered, this, &TForm1::N4Click);
  connect(N5, &QAction::triggered, this, &TForm1::N5Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  // Return and Enter say the phrase as Del does: through the button, which
  // the gating enables only while the line holds text.
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::N3Click);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
  // The gating follows every change of the input line and every move of the
  // focus inside the window, instead of polling. The menu bar may hold the
  // focus while it is worked from the keyboard; it gives it back itself.
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Timer1Timer);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now != Edit1 && now->window() == this &&
        qobject_cast<QMenuBar*>(now) == nullptr)
      Timer1Timer();
  });
}

void TForm1::placeOnDesktop() {
  const QSize frame = frameGeometry().size() - geometry().size();
  const QScreen* desktop = screen();
  if (desktop == nullptr) {
    resize(kOuterSize - frame);
    return;
  }
  const QRect outer = placedOuterRect(kOuterSize, desktop->availableGeometry());
  resize(outer.size() - frame);
  move(outer.topLeft());
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window manager reports its frame only after the window is shown; the
  // window is fitted to its outer size once, when the frame becomes known.
  if (!m_fittedToFrame && windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()) {
    m_fittedToFrame = true;
    placeOnDesktop();
  }
}

bool TForm1::runHandler(const std::function<void()>& work, bool* failureReported) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    if (failureReported != nullptr && *failureReported) return false;
    if (m_errorBox->show(fromCp1251(error.what())) && failureReported != nullptr)
      *failureReported = true;
    return false;
  }
}

void TForm1::showLoading() {
  m_panel0->setText(loadingText());
  Edit1->setReadOnly(true);
  SpeedButton1->setEnabled(false);
}

void TForm1::FormCreate() {
  runHandler([this] { m_engine->createLoad(); });
}

void TForm1::N2Click() {
  m_transcript->clear();
  Edit1->clear();
}

void TForm1::N3Click() {
  SpeedButton1->click();
}

void TForm1::N4Click() {
  close();
}

void TForm1::N5Click() {
  if (teaching() || m_errorBox->isOpen()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Обучить из файла"), QString(),
                                   QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
  if (!path.isEmpty()) teachFromFile(path);
}

bool TForm1::teaching() const {
  return m_teach->running();
}

void TForm1::teachFromFile(const QString& path) {
  if (teaching() || m_errorBox->isOpen()) return;
  QString error;
  if (!m_teach->start(path, &error)) {
    m_errorBox->show(error);
    return;
  }
  Edit1->setReadOnly(true);
  N5->setEnabled(false);
  Timer1Timer();
}

void TForm1::finishTeach(int outcome, const QString& message, qlonglong learned) {
  Edit1->setReadOnly(false);
  N5->setEnabled(true);
  Timer1Timer();
  if (outcome == TeachRunner::kFailed) {
    m_errorBox->show(message);
    return;
  }
  if (outcome == TeachRunner::kSaved) m_panel1->setText(learnedText() + QString::number(learned));
  auto* box =
      new QMessageBox(QMessageBox::Information, applicationTitle(), message, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("TeachSummary"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  // Once the box is gone, the gating and the focus are brought up to date.
  connect(box, &QMessageBox::finished, this, &TForm1::Timer1Timer);
  box->open();
}

void TForm1::SpeedButton1Click() {
  if (teaching() || m_errorBox->isOpen()) return;
  runHandler([this] { m_engine->say(); });
}

void TForm1::Timer1Timer() {
  if (m_errorBox->isOpen()) return;
  const bool hasText = !Edit1->text().isEmpty() && !teaching();
  SpeedButton1->setEnabled(hasText);
  N3->setEnabled(hasText);
  Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Timer2Timer() {
  // No idle remark comes while a box is open or a teach runs.
  if (m_errorBox->isOpen() || teaching()) return;
  // The engine reports a lasting failure of "Base\Pause.Dat" once an idle
  // period.
  runHandler([this] { m_engine->idleTick(); });
}

void TForm1::Timer3Timer() {
  if (m_errorBox->isOpen()) return;
  m_panel0->setText(loadingText());
  Edit1->setReadOnly(true);
  SpeedButton1->setEnabled(false);
  long long learned = 0;
  if (!runHandler([this, &learned] { learned = m_engine->startupLoad(); },
                  &m_startupFailureReported)) {
    // The input stays locked; the load is tried again once a second and its
    // failure was reported the first time.
    Timer3->setInterval(kStartupRetryMs);
    return;
  }
  m_panel1->setText(learnedText() + QString::number(learned));
  Edit1->setReadOnly(false);
  SpeedButton1->setEnabled(true);
  m_panel0->setText(loadedText());
  Timer3->stop();
  Timer1Timer();
}
