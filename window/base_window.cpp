/*
 * Builds the phrase-base dialog and routes every editor change through one path. apply() and the
 * read, search and release calls run inside BaseTableModel::reset(), and markHeaderRows() follows
 * each reset to rebuild the header spans, the shown count and the reply list. Choosing a table row
 * fills the reply list and the text field from the editor, and choosing a reply puts that reply's
 * text in the field. The buttons hand the chosen row, and the chosen reply or the typed text, to
 * the editor. apply() then restores the chosen row and reports the result on the status line and
 * through the changed() and failed() signals.
 */
#include "base_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "base_cells.h"
#include "base_editor.h"
#include "base_table_model.h"
#include "cp1251.h"
#include "input_line_edit.h"
#include "qt_text.h"
#include "status_notice.h"
#include "texts.h"

namespace sobesednik {
namespace {

QString fromCp1251(std::string_view bytes) {
  return qtText(cp1251ToUtf8(bytes));
}

// A chosen row or reply as the editor takes it: none is beyond every row.
std::size_t chosen(int index) {
  // For example, chosen(-1) is the largest std::size_t.
  return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
}

QPushButton* newButton(std::string_view caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(qtText(caption), parent);
  button->setObjectName(name);
  // The buttons never become the dialog's default, so Enter in a field presses none of them.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

BaseWindow::BaseWindow(BaseEditor& editor, QWidget* parent) : QDialog(parent), m_editor(editor) {
  setObjectName(QStringLiteral("BaseWindow"));
  setWindowTitle(qtText(text::baseWindowTitle()));
  // Not modal, so the main window stays usable while this one is open.
  setModal(false);
  // The widgets must exist before connectSignals() wires them.
  createWidgets();
  connectSignals();
  resize(720, 520);
}

void BaseWindow::createWidgets() {
  auto* column = new QVBoxLayout(this);

  auto* searchRow = new QHBoxLayout;
  m_search = new QLineEdit(this);
  m_search->setObjectName(QStringLiteral("BaseSearch"));
  m_search->setPlaceholderText(qtText(text::baseSearchPlaceholder()));
  m_search->setClearButtonEnabled(true);
  m_shown = new QLabel(this);
  m_shown->setObjectName(QStringLiteral("BaseShown"));
  searchRow->addWidget(m_search, 1);
  searchRow->addWidget(m_shown);
  column->addLayout(searchRow);

  // The model is set before signals are connected. The table's selection model, used in
  // connectSignals(), exists only after setModel().
  m_model = new BaseTableModel(m_editor, this);
  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("BaseTable"));
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table for the next field, as in a form; the arrows move
  // inside it.
  m_table->setTabKeyNavigation(false);
  // Cells are never edited in place; every change goes through the buttons.
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setWordWrap(false);
  m_table->setAlternatingRowColors(true);
  // Every row as high as one line of text: the view never measures a row.
  QHeaderView* rows = m_table->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // The fixed height is one font line plus 6 pixels of padding.
  rows->setDefaultSectionSize(fontMetrics().height() + 6);
  rows->hide();
  QHeaderView* columns = m_table->horizontalHeader();
  columns->setSectionResizeMode(BaseTableModel::kLineColumn, QHeaderView::Interactive);
  columns->setSectionResizeMode(BaseTableModel::kKeyColumn, QHeaderView::Interactive);
  // The text column takes whatever width the other two leave.
  columns->setStretchLastSection(true);
  // The line's number takes the width of eight digits.
  m_table->setColumnWidth(BaseTableModel::kLineColumn,
                          fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
  m_table->setColumnWidth(BaseTableModel::kKeyColumn, 180);
  column->addWidget(m_table, 1);

  column->addWidget(new QLabel(qtText(text::baseRepliesLabel()), this));
  m_replies = new QListWidget(this);
  m_replies->setObjectName(QStringLiteral("BaseReplies"));
  m_replies->setUniformItemSizes(true);
  // At most five reply rows are visible before the list scrolls.
  m_replies->setMaximumHeight(fontMetrics().height() * 5 + 8);
  column->addWidget(m_replies);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(qtText(text::baseTextLabel()), this));
  m_text = new QLineEdit(this);
  m_text->setObjectName(QStringLiteral("BaseText"));
  m_text->setPlaceholderText(qtText(text::baseTextPlaceholder()));
  textRow->addWidget(m_text, 1);
  column->addLayout(textRow);

  // What Windows-1251 lacks is refused as the input line refuses it.
  for (QLineEdit* field : {m_search, m_text})
    field->setValidator(new Cp1251Validator(
        field, [this](const QString& character) { tell(refusedCharacterNotice(character)); }));

  auto* buttons = new QHBoxLayout;
  m_removeLine = newButton(text::removeLineButton(), QStringLiteral("RemoveLine"), this);
  m_replaceLine = newButton(text::replaceLineButton(), QStringLiteral("ReplaceLine"), this);
  m_removeReply = newButton(text::removeReplyButton(), QStringLiteral("RemoveReply"), this);
  m_replaceReply = newButton(text::replaceReplyButton(), QStringLiteral("ReplaceReply"), this);
  m_addKey = newButton(text::addKeyButton(), QStringLiteral("AddKey"), this);
  for (QPushButton* button : {m_removeLine, m_replaceLine, m_removeReply, m_replaceReply, m_addKey})
    buttons->addWidget(button);
  buttons->addStretch(1);
  QPushButton* close = newButton(text::closeButton(), QStringLiteral("CloseBase"), this);
  // Closing hides the dialog, which leads to hideEvent() releasing the editor's rows.
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(close);
  column->addLayout(buttons);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("BaseStatus"));
  m_status->setWordWrap(true);
  column->addWidget(m_status);
}

void BaseWindow::connectSignals() {
  // Every edit of the search field searches again.
  connect(m_search, &QLineEdit::textChanged, this, &BaseWindow::search);
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &BaseWindow::showChosenLine);
  connect(m_replies, &QListWidget::currentRowChanged, this, &BaseWindow::showChosenReply);
  connect(m_removeLine, &QPushButton::clicked, this,
          [this] { apply([this](std::size_t row) { return m_editor.removeLine(row); }); });
  connect(m_replaceLine, &QPushButton::clicked, this, [this] {
    // The text field is read when the button is clicked, not when the row was chosen.
    apply([this](std::size_t row) { return m_editor.replaceLine(row, utf8Text(m_text->text())); });
  });
  connect(m_removeReply, &QPushButton::clicked, this, [this] {
    // The reply index is read once, before apply() runs the change, and is captured by value into
    // the change.
    const std::size_t reply = chosen(chosenReply());
    apply([this, reply](std::size_t row) { return m_editor.removeReply(row, reply); });
  });
  connect(m_replaceReply, &QPushButton::clicked, this, [this] {
    const std::size_t reply = chosen(chosenReply());
    apply([this, reply](std::size_t row) {
      return m_editor.replaceReply(row, reply, utf8Text(m_text->text()));
    });
  });
  connect(m_addKey, &QPushButton::clicked, this, [this] {
    // Adding a key ignores the chosen row.
    apply([this](std::size_t) { return m_editor.addKey(utf8Text(m_text->text())); });
  });
}

void BaseWindow::reload() {
  std::string failure;
  // The read runs inside the reset so the view never holds rows from before it. The failure is
  // emitted only after the model is consistent again.
  m_model->reset([&] { failure = m_editor.read(); });
  markHeaderRows();
  if (!failure.empty()) emit failed(qtText(failure));
}

void BaseWindow::hideEvent(QHideEvent* event) {
  // Not when the system hides it, as with its main window minimized: it is
  // shown again as it was.
  if (!event->spontaneous()) m_model->reset([this] { m_editor.release(); });
  QDialog::hideEvent(event);
}

void BaseWindow::search() {
  std::string refusal;
  // A refused query goes to this window's status line, not to the main window's error box.
  m_model->reset([&] { refusal = m_editor.search(utf8Text(m_search->text())); });
  markHeaderRows();
  if (!refusal.empty()) tell(qtText(refusal));
}

void BaseWindow::markHeaderRows() {
  // Old spans are cleared first, since the rows they covered may now be lines.
  m_table->clearSpans();
  const BaseBrowser& browser = m_editor.browser();
  // A header row spans the table; there is one per file shown.
  std::size_t row = 0;
  // The walk goes from header to header: each header is followed by `matches` lines of its file.
  // With two files of 2 and 3 matches, spans are set at rows 0 and 3 and the walk stops at 7. Each
  // step relies on row(row) being a header.
  while (row < browser.rowCount()) {
    const BaseBrowser::Row header = browser.row(row);
    m_table->setSpan(static_cast<int>(row), 0, 1, BaseTableModel::kColumns);
    row += 1 + header.matches;
  }
  m_shown->setText(qtText(text::baseShown(browser.lineCount(), !browser.query().empty())));
  // The reply list is emptied because the rows it described may have moved.
  m_replies->clear();
}

int BaseWindow::chosenRow() const {
  const QModelIndex current = m_table->currentIndex();
  return current.isValid() ? current.row() : -1;
}

int BaseWindow::chosenReply() const {
  return m_replies->currentRow();
}

void BaseWindow::showChosenLine() {
  m_replies->clear();
  const int row = chosenRow();
  // A header row has no replies or text, so the list stays empty and the text field is left as it
  // was.
  if (row < 0 || m_model->isHeader(row)) return;
  const BaseBrowser::Row line = m_editor.browser().row(static_cast<std::size_t>(row));
  // Replies and lines are stored as Windows-1251 bytes and converted for display.
  for (std::string_view reply : m_editor.replies(static_cast<std::size_t>(row)))
    m_replies->addItem(fromCp1251(reply));
  m_text->setText(fromCp1251(line.text));
  // A long line shows its start, where its key is.
  m_text->setCursorPosition(0);
}

void BaseWindow::showChosenReply() {
  const int row = chosenRow();
  const int reply = chosenReply();
  if (row < 0 || reply < 0) return;
  const std::vector<std::string_view> replies = m_editor.replies(static_cast<std::size_t>(row));
  // The index is checked against a freshly read list, so a stale reply number shows nothing.
  if (static_cast<std::size_t>(reply) < replies.size())
    m_text->setText(fromCp1251(replies[static_cast<std::size_t>(reply)]));
  m_text->setCursorPosition(0);
}

template <typename Change>
void BaseWindow::apply(Change&& change) {
  // Row, reply and typed text are taken before the reset, which loses the table's current index
  // and, through markHeaderRows(), empties the reply list.
  const int row = chosenRow();
  const int reply = chosenReply();
  const QString typed = m_text->text();
  BaseEditor::Result result;
  // With no row chosen, chosen() passes an index beyond every row to the change.
  m_model->reset([&] { result = change(chosen(row)); });
  markHeaderRows();
  const std::optional<std::size_t> again =
      rowAfterChange(m_editor.browser(), row >= 0 ? std::optional<std::size_t>(row) : std::nullopt);
  // Setting the current index fires showChosenLine(), which overwrites the text field. That is why
  // the typed text is put back only after this line.
  if (again) m_table->setCurrentIndex(m_model->index(static_cast<int>(*again), 0));
  // Nothing was read again: the reply chosen and the text written stay, to
  // be put right.
  if (!result.reread) {
    if (reply >= 0) m_replies->setCurrentRow(reply);
    m_text->setText(typed);
  }
  // The notice is always shown, even when empty, so an earlier message never outlives the change
  // that replaced it.
  tell(qtText(result.notice));
  if (result.changed) emit changed();
  if (!result.error.empty()) emit failed(qtText(result.error));
}

void BaseWindow::tell(const QString& text) {
  m_status->setText(text);
}

}  // namespace sobesednik
