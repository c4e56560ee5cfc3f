// «База фраз»: the phrase-base window, a dialog of the main window that is
// not modal. A search field over a table of the Base files' lines
// (BaseTableModel over the session's BaseEditor), the replies of the chosen
// key, a field of new text, and buttons that remove or replace a line or a
// reply, or add a key line. What a change came to, or why it was refused, is
// told in the dialog's own status line; a Base file that fails goes to the
// main window's error box (failed()), and a saved change is announced by
// changed(), so that the count of learned phrases follows.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace sobesednik {

class BaseEditor;
class BaseTableModel;

class BaseWindow : public QDialog {
  Q_OBJECT

 public:
  // The window over `editor`, which must outlive it, as a child of `parent`.
  BaseWindow(BaseEditor& editor, QWidget* parent);

  // Reads the Base files again and shows them with the current search; a
  // failure goes to failed().
  void reload();

 signals:
  // A Base file changed: the count of learned phrases may have too.
  void changed();
  // A Base file failed: `message` for the error box.
  void failed(const QString& message);

 protected:
  // Closed, the window lets go of its copy of the files; it reads them again
  // when it opens.
  void hideEvent(QHideEvent* event) override;

 private:
  void createWidgets();
  void connectSignals();
  void search();
  void showChosenLine();
  void showChosenReply();
  // The chosen row and reply; -1 for none.
  int chosenRow() const;
  int chosenReply() const;
  // Runs one change of the editor on the chosen row and shows what it came
  // to; the same row (or the nearest line after it) is chosen afterwards.
  template <typename Change>
  void apply(Change&& change);
  void tell(const QString& text);
  void markHeaderRows();

  BaseEditor& m_editor;
  BaseTableModel* m_model = nullptr;
  QLineEdit* m_search = nullptr;
  QLabel* m_shown = nullptr;
  QTableView* m_table = nullptr;
  QListWidget* m_replies = nullptr;
  QLineEdit* m_text = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_removeLine = nullptr;
  QPushButton* m_replaceLine = nullptr;
  QPushButton* m_removeReply = nullptr;
  QPushButton* m_replaceReply = nullptr;
  QPushButton* m_addKey = nullptr;
};

}  // namespace sobesednik
