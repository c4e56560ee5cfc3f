// The rows of the phrase-base window as a Qt table model over the session's
// BaseEditor: three columns (the line's number from 1, the key, the replies
// or the line), a file's header row before its lines. Nothing is kept per
// row: each cell is read from the editor's rows when the view paints it, so
// a million lines cost no more than the few on the screen.
#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace sobesednik {

class BaseEditor;

class BaseTableModel : public QAbstractTableModel {
 public:
  enum Column { kLineColumn, kKeyColumn, kTextColumn, kColumns };

  // The rows of `editor`, which must outlive the model.
  explicit BaseTableModel(const BaseEditor& editor, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display text of each cell, a bold font for a header row, the line's
  // number aligned to the right.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Whether row `row` is a file's header row.
  bool isHeader(int row) const;

  // Runs `change`, which may change the editor's rows, as a reset of the
  // model: the view forgets what it showed and asks again.
  void reset(const std::function<void()>& change);

 private:
  const BaseEditor& m_editor;
};

}  // namespace sobesednik
