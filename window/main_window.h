// Form1, the one window of Sobesednik, and its event handlers.
//
// The window is a view of the session (session.h): it draws what the session
// returns and hands it what the user types. The user types a phrase into
// Edit1 and presses Enter, Del (the shortcut of the menu item N3) or the
// button SpeedButton1; SpeedButton1Click gives the line to the session, shows
// the phrase in black and its reply in red in RichEdit1 and empties the line.
// The window is painted before anything is read; then FormCreate and
// Timer3Timer load the phrase base, Timer1Timer enables the button and Del
// as the session's gating says, Timer2Timer lets the session make an idle
// remark. An error that ends a handler is reported in one message box at a
// time. Characters that Edit1 refuses are named in panel 1 for a few
// seconds. A command waits at most two seconds for a Base folder that
// another program holds, then ends with the box «База занята другой
// программой. Повторите позже.».
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "random_source.h"
#include "session.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolButton;

namespace sobesednik {
class BaseWindow;
class ErrorBox;
class RichEditTranscript;
class StatusNotice;
class TeachRunner;
}  // namespace sobesednik

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and its session over `folder`, which must outlive the
  // window. `random` is the engine's random source; by default a generator
  // reseeded from the clock. The window shows that it is loading (panel 0
  // "Идёт загрузка подождите...", the input locked); once it has been painted
  // for the first time, FormCreate runs and then Timer3 starts.
  explicit TForm1(sobesednik::BaseFolder& folder,
                  std::unique_ptr<sobesednik::RandomSource> random = nullptr,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The conversation state (LastReply, PrevReply, PrevReplyKey, IdleCount).
  const sobesednik::ConversationState& conversation() const;

  // Whether an error box is open; while it is, the timer handlers and the say
  // command do nothing.
  bool errorBoxOpen() const;

  // Says where the phrase base is, for a base outside the current folder:
  // `notice` (as baseFolderNotice gives it) becomes the status bar's tooltip,
  // shown over either panel.
  void showBaseFolder(const QString& notice);

  // Window creation: loads "Base\Words.dat" into the phrase buffer.
  void FormCreate();
  // "Новый диалог": empties the transcript, then the input line; the
  // conversation state stays as it is.
  void N2Click();
  // The Del shortcut, and Return or Enter in Edit1: clicks the say button,
  // which does nothing while it is disabled.
  void N3Click();
  // "Выход": closes the window, which ends the program.
  void N4Click();
  // "Обучить из файла…": asks for a text file and teaches it (teachFromFile).
  void N5Click();
  // "Забыть последний урок": takes back the newest lesson of this dialogue,
  // or right after a teach the whole teach (Session::forgetLastLesson),
  // greys the lines taken back and says in panel 1 what was done; a failure
  // is shown in the error box.
  void N7Click();
  // "База фраз…": opens the phrase-base window (BaseWindow) over the six
  // files as they stand now, or brings it forward when it is open; a change
  // made there updates the count of learned phrases in panel 1.
  void N8Click();
  // The phrase-base window, once it has been opened; else null.
  sobesednik::BaseWindow* baseWindow() const { return m_baseWindow; }
  // Teaches every line of the UTF-8 text file `path` off the window's thread,
  // with a progress dialog that can cancel it; meanwhile the input is locked
  // and no idle remark comes. At the end a box shows the summary and panel 1
  // the new count of learned phrases; a failure is shown in the error box.
  void teachFromFile(const QString& path);
  // Whether a teach runs.
  bool teaching() const;
  // The say command: the session answers the input line.
  void SpeedButton1Click();
  // Gating: the say button and Del are enabled exactly while Edit1 holds
  // text, and the keyboard focus goes back to Edit1. Runs whenever Edit1's
  // text changes and whenever the focus moves elsewhere in the window.
  void Timer1Timer();
  // One tick of the idle timer, once a second.
  void Timer2Timer();
  // The startup load, once, on the first tick after the window has been
  // painted; retried once a second while "Base\Words.Dat" cannot be loaded.
  void Timer3Timer();

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void createMenu();
  void createTranscriptArea();
  void createInputArea();
  void createStatusBar();
  void createSession(sobesednik::BaseFolder& folder,
                     std::unique_ptr<sobesednik::RandomSource> random);
  void createErrorBox();
  void createTeach(sobesednik::BaseFolder& folder);
  // The end of a teach: input unlocked, the summary or the failure shown.
  void finishTeach(int outcome, const QString& message, qlonglong learned);
  void createTimers();
  void connectSignals();
  // Gives the window its outer size, frame included as far as it is known,
  // and centres it in the screen's available area; where that area is
  // smaller, the window takes its length instead.
  void placeOnDesktop();

  // «Почему такой ответ?» on line `line` of the transcript: a box says where
  // the reply came from.
  void showWhyReply(int line);
  // «Больше так не отвечать» on line `line`: the reply is removed where it
  // came from, and panel 1 says so; a failure goes to the error box.
  void neverAgain(int line);

  // Shows `message` of a failed handler in the error box; nothing when it is
  // empty.
  void showError(const std::string& message);
  // Shows the state of the startup load in the status bar and the input:
  // before it completes, panel 0 says that the base is loading and Edit1 is
  // read-only; then panel 0 says it has loaded, panel 1 gives the count and
  // Edit1 takes text.
  void showLoadState();

  QMenu* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N5 = nullptr;
  QMenu* N6 = nullptr;
  QAction* N7 = nullptr;
  QAction* N8 = nullptr;
  QAction* whyLastReply = nullptr;  // «Правка» → «Почему такой ответ?»
  QAction* neverAgainLastReply = nullptr;  // «Правка» → «Больше так не отвечать»
  QFrame* TabControl1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QFrame* TabControl2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* m_panel0 = nullptr;
  QLabel* m_panel1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;

  std::unique_ptr<sobesednik::RichEditTranscript> m_transcript;
  std::unique_ptr<sobesednik::RandomSource> m_random;
  std::unique_ptr<sobesednik::Session> m_session;
  sobesednik::ErrorBox* m_errorBox = nullptr;
  sobesednik::StatusNotice* m_notice = nullptr;
  sobesednik::TeachRunner* m_teach = nullptr;
  sobesednik::BaseWindow* m_baseWindow = nullptr;

  bool m_fittedToFrame = false;
};
