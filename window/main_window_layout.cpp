// The form's controls, menu, timers and place on the desktop: built in code,
// each group by one function that the constructor calls in turn.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "cp1251_text.h"
#include "form_look.h"
#include "input_line_edit.h"
#include "main_window.h"
#include "paste_as_one_line.h"
#include "qt_text.h"
#include "reply_context_menu.h"
#include "shortcut_hand_over.h"
#include "status_notice.h"
#include "texts.h"
#include "transcript_keys.h"
#include "window_placement.h"

using namespace sobesednik;

namespace {

// Outer size at 96 dots per inch, frame included.
constexpr QSize kOuterSize(569, 408);
constexpr int kStartupTickMs = 1;
constexpr int kIdleTickMs = 1000;
constexpr int kPanel0Width = 150;

}  // namespace

void TForm1::createMenu() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  N1 = new PlainSeparatorMenu(qtText(text::systemMenu()), MainMenu1);
  MainMenu1->addMenu(N1);
  N1->setObjectName(QStringLiteral("N1"));
  N2 = N1->addAction(qtText(text::newDialogueItem()));
  N2->setObjectName(QStringLiteral("N2"));
  N5 = N1->addAction(qtText(text::teachItem()));
  N5->setObjectName(QStringLiteral("N5"));
  // A separator line in the menu that carries the Del shortcut of the say
  // command.
  N3 = new QAction(this);
  N3->setObjectName(QStringLiteral("N3"));
  N3->setSeparator(true);
  N3->setShortcut(QKeySequence(Qt::Key_Delete));
  N1->addAction(N3);
  N4 = N1->addAction(qtText(text::exitItem()));
  N4->setObjectName(QStringLiteral("N4"));
  N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  N6 = new PlainSeparatorMenu(qtText(text::editMenu()), MainMenu1);
  MainMenu1->addMenu(N6);
  N6->setObjectName(QStringLiteral("N6"));
  N7 = N6->addAction(qtText(text::forgetLessonItem()));
  N7->setObjectName(QStringLiteral("N7"));
  N7->setShortcut(QKeySequence::Undo);
  // The transcript's context-menu items for the last reply, for the keyboard.
  whyLastReply = N6->addAction(qtText(text::whyLastReplyItem()));
  whyLastReply->setObjectName(QStringLiteral("WhyLastReply"));
  neverAgainLastReply = N6->addAction(qtText(text::neverAgainLastReplyItem()));
  neverAgainLastReply->setObjectName(QStringLiteral("NeverAgainLastReply"));
  N8 = N6->addAction(qtText(text::baseWindowItem()));
  N8->setObjectName(QStringLiteral("N8"));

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
  new ShortcutHandOver(N3, Edit1, isPlainDelete);
  // Ctrl+Z undoes the line's own typing while it can, and otherwise forgets.
  new ShortcutHandOver(N7, Edit1, [line = Edit1](const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo) && !line->isUndoAvailable();
  });
  new PasteAsOneLine(Edit1);
  new TranscriptKeys(Edit1, RichEdit1);
  new ReplyContextMenu(
      RichEdit1, Edit1,
      {[this](int line) { return m_session->isReply(line); },
       [this](int line) { showWhyReply(line); }, [this](int line) { neverAgain(line); }});
  useButtonFace(Edit1);

  SpeedButton1 = new QToolButton(TabControl2);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(qtText(text::sayButton()));
  SpeedButton1->setToolTip(qtText(text::sayButtonTip()));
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
  m_panel0->setText(qtText(text::loading()));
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
  connect(N7, &QAction::triggered, this, &TForm1::N7Click);
  connect(N8, &QAction::triggered, this, &TForm1::N8Click);
  connect(whyLastReply, &QAction::triggered, this, [this] {
    if (const std::optional<std::size_t> line = m_session->lastReply())
      showWhyReply(static_cast<int>(*line));
  });
  connect(neverAgainLastReply, &QAction::triggered, this, [this] {
    if (const std::optional<std::size_t> line = m_session->lastReply())
      neverAgain(static_cast<int>(*line));
  });
  // The items for the last reply are enabled while there is one.
  connect(N6, &QMenu::aboutToShow, this, [this] {
    const bool replied = m_session->lastReply().has_value();
    whyLastReply->setEnabled(replied);
    neverAgainLastReply->setEnabled(replied && !teaching());
  });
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
