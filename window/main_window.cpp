// The form's handlers: each reads the input, calls the session and shows
// what it returns.
#include "main_window.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "base_window.h"
#include "clock_random.h"
#include "dialog_fit.h"
#include "error_box.h"
#include "first_paint.h"
#include "form_look.h"
#include "qt_text.h"
#include "rich_edit_transcript.h"
#include "status_notice.h"
#include "teach_runner.h"
#include "texts.h"

using namespace sobesednik;

namespace {

constexpr int kStartupRetryMs = 1000;

}  // namespace

TForm1::TForm1(BaseFolder& folder, std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(qtText(text::caption()));
  setFont(formFont());
  useButtonFace(this);

  createMenu();
  createTranscriptArea();
  createInputArea();
  createStatusBar();
  createSession(folder, std::move(random));
  createTeach(folder);
  createErrorBox();
  createTimers();
  connectSignals();
  placeOnDesktop();
  new DialogFit(this);  // every dialog of the window stays on the screen
  Timer1Timer();

  // The window goes on the screen at once, showing that it loads; reading the
  // phrase base, which takes seconds for a large one, waits until it is
  // painted: first the creation's load, then Timer3 with the startup load.
  showLoadState();
  runAfterFirstPaint(this, [this] {
    FormCreate();
    Timer3->start();
  });
}

TForm1::~TForm1() {
  // The phrase-base window works on the session, which goes before the
  // window's children do.
  delete m_baseWindow;
}

const ConversationState& TForm1::conversation() const {
  return m_session->conversation();
}

bool TForm1::errorBoxOpen() const {
  return m_errorBox->isOpen();
}

void TForm1::showBaseFolder(const QString& notice) {
  StatusBar1->setToolTip(notice);
}

void TForm1::createSession(BaseFolder& folder, std::unique_ptr<RandomSource> random) {
  m_transcript = std::make_unique<RichEditTranscript>(*RichEdit1);
  m_random = random ? std::move(random) : std::make_unique<ClockRandom>();
  m_session = std::make_unique<Session>(folder, *m_random, kViewLockWait);
}

void TForm1::createTeach(BaseFolder& folder) {
  m_teach = new TeachRunner(this, folder);
  connect(m_teach, &TeachRunner::finished, this, &TForm1::finishTeach);
}

void TForm1::createErrorBox() {
  // Once the box is gone, the gating and the focus are brought up to date.
  m_errorBox = new ErrorBox(this, [this] { Timer1Timer(); });
}

void TForm1::showError(const std::string& message) {
  if (!message.empty()) m_errorBox->show(qtText(message));
}

void TForm1::showLoadState() {
  m_panel0->setText(qtText(m_session->loadState()));
  m_panel1->setText(qtText(m_session->learnedText()));
  Edit1->setReadOnly(!m_session->inputEditable());
}

void TForm1::FormCreate() {
  showError(m_session->create().value_or(""));
}

void TForm1::N2Click() {
  m_session->newDialogue();
  m_transcript->clear();
  Edit1->setText(QString());
}

void TForm1::N7Click() {
  if (teaching() || m_errorBox->isOpen()) return;
  const Session::Forgot forgot = m_session->forgetLastLesson();
  if (!forgot.error.empty()) {
    showError(forgot.error);
    return;
  }
  if (forgot.takenBackFrom) m_transcript->takeBack(static_cast<int>(*forgot.takenBackFrom));
  // The count first, so that it comes back once the notice has been read.
  m_panel1->setText(qtText(m_session->learnedText()));
  m_notice->show(qtText(forgot.notice));
}

void TForm1::N8Click() {
  if (m_errorBox->isOpen()) return;
  if (m_baseWindow == nullptr) {
    m_baseWindow = new BaseWindow(m_session->baseEditor(), this);
    connect(m_baseWindow, &BaseWindow::changed, this, [this] {
      m_session->baseChanged();
      m_panel1->setText(qtText(m_session->learnedText()));
    });
    connect(m_baseWindow, &BaseWindow::failed, this,
            [this](const QString& message) { m_errorBox->show(message); });
  }
  m_baseWindow->reload();
  m_baseWindow->show();
  m_baseWindow->raise();
  m_baseWindow->activateWindow();
}

void TForm1::showWhyReply(int line) {
  if (m_errorBox->isOpen()) return;
  auto* box = new QMessageBox(QMessageBox::Information, applicationTitle(),
                              qtText(m_session->whyReply(static_cast<std::size_t>(line))),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("WhyReplyBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  connect(box, &QMessageBox::finished, this, &TForm1::Timer1Timer);
  box->open();
}

void TForm1::neverAgain(int line) {
  if (teaching() || m_errorBox->isOpen()) return;
  const Session::Removed removed = m_session->neverAgain(static_cast<std::size_t>(line));
  if (!removed.error.empty()) {
    showError(removed.error);
    return;
  }
  if (!removed.notice.empty()) m_notice->show(qtText(removed.notice));
}

void TForm1::N3Click() {
  SpeedButton1->click();
}

void TForm1::N4Click() {
  close();
}

void TForm1::N5Click() {
  if (teaching() || m_errorBox->isOpen()) return;
  const QString path = QFileDialog::getOpenFileName(this, qtText(text::teachDialogTitle()),
                                                    QString(), qtText(text::teachFileFilter()));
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
  m_session->teachStarted();
  Edit1->setReadOnly(true);
  N5->setEnabled(false);
  N7->setEnabled(false);
  Timer1Timer();
}

void TForm1::finishTeach(int outcome, const QString& message, qlonglong learned) {
  const bool saved = outcome == TeachRunner::kSaved;
  m_session->teachEnded(saved ? std::optional<long long>(learned) : std::nullopt,
                        saved ? m_teach->undo() : nullptr);
  Edit1->setReadOnly(!m_session->inputEditable());
  N5->setEnabled(true);
  N7->setEnabled(true);
  Timer1Timer();
  if (outcome == TeachRunner::kFailed) {
    m_errorBox->show(message);
    return;
  }
  m_panel1->setText(qtText(m_session->learnedText()));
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
  if (m_errorBox->isOpen()) return;
  const Session::Said said = m_session->say(utf8Text(Edit1->text()));
  showError(said.error);
  if (!said.shown) return;
  m_transcript->append(qtText(said.phrase), Speaker::kUser);
  m_transcript->append(qtText(said.reply), Speaker::kSystem);
  // setText, unlike clear(), also forgets the line's undo history, so that
  // Ctrl+Z next takes back the lesson and does not bring the phrase back.
  Edit1->setText(QString());
}

void TForm1::Timer1Timer() {
  if (m_errorBox->isOpen()) return;
  const bool enabled = m_session->sayEnabled(!Edit1->text().isEmpty());
  SpeedButton1->setEnabled(enabled);
  N3->setEnabled(enabled);
  Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Timer2Timer() {
  // No idle remark comes while a box is open; the session holds them while a
  // teach runs and tells a lasting failure once an idle period.
  if (m_errorBox->isOpen()) return;
  const Session::Idle idle = m_session->idleTick();
  showError(idle.error);
  if (idle.remark) m_transcript->append(qtText(*idle.remark), Speaker::kSystem);
}

void TForm1::Timer3Timer() {
  if (m_errorBox->isOpen()) return;
  const Session::Startup step = m_session->startup();
  showError(step.error.value_or(step.notice.value_or("")));
  if (!step.loaded) {
    // The input stays locked; the load is tried again once a second and its
    // failure was told the first time.
    Timer3->setInterval(kStartupRetryMs);
    return;
  }
  showLoadState();
  Timer3->stop();
  Timer1Timer();
}
