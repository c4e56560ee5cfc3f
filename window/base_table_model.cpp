/*
 * Serves table cells straight from the editor's browser on each request. It keeps nothing but a
 * reference to the editor, so the table must be told of every change to the rows through reset(),
 * which brackets the change with a model reset. Header rows are told apart by the row's header
 * flag and are drawn in bold.
 */
#include "base_table_model.h"

#include <QFont>

#include "base_cells.h"
#include "base_editor.h"
#include "qt_text.h"
#include "texts.h"

namespace sobesednik {
BaseTableModel::BaseTableModel(const BaseEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor) {}

int BaseTableModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows, which keeps the model a flat table.
  return parent.isValid() ? 0 : static_cast<int>(m_editor.browser().rowCount());
}

int BaseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

bool BaseTableModel::isHeader(int row) const {
  // A row outside the table counts as no header instead of being read from the editor.
  return row >= 0 && row < rowCount() &&
         m_editor.browser().row(static_cast<std::size_t>(row)).header;
}

QVariant BaseTableModel::data(const QModelIndex& index, int role) const {
  // A row beyond the editor's current count yields no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const BaseBrowser::Row row = m_editor.browser().row(static_cast<std::size_t>(index.row()));
  if (role == Qt::FontRole && row.header) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::TextAlignmentRole && index.column() == kLineColumn && !row.header)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // The tooltip carries the same text as the cell, so a cell cut short by the column width can
  // still be read.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const BaseCells cells = baseCells(m_editor.browser(), static_cast<std::size_t>(index.row()));
  switch (index.column()) {
    case kLineColumn:
      return qtText(cells.line);
    case kKeyColumn:
      return qtText(cells.key);
    // kTextColumn, and any column past it, shows the replies or the line.
    default:
      return qtText(cells.text);
  }
}

QVariant BaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only column titles are given. The row numbers come from the line column itself.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kLineColumn:
      return qtText(text::lineColumn());
    case kKeyColumn:
      return qtText(text::keyColumn());
    default:
      return qtText(text::textColumn());
  }
}

void BaseTableModel::reset(const std::function<void()>& change) {
  // change() runs between begin and end, so the view drops every index it held before the rows
  // change and re-reads after.
  beginResetModel();
  change();
  endResetModel();
}

}  // namespace sobesednik
