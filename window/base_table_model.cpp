#include "base_table_model.h"

#include <QFont>

#include "base_editor.h"
#include "cp1251.h"
#include "key_line.h"
#include "qt_text.h"
#include "texts.h"

namespace sobesednik {
namespace {

QString fromCp1251(std::string_view bytes) {
  return qtText(cp1251ToUtf8(bytes));
}

}  // namespace

BaseTableModel::BaseTableModel(const BaseEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor) {}

int BaseTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_editor.browser().rowCount());
}

int BaseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

bool BaseTableModel::isHeader(int row) const {
  return row >= 0 && row < rowCount() &&
         m_editor.browser().row(static_cast<std::size_t>(row)).header;
}

QVariant BaseTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const BaseBrowser::Row row = m_editor.browser().row(static_cast<std::size_t>(index.row()));
  if (role == Qt::FontRole && row.header) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::TextAlignmentRole && index.column() == kLineColumn && !row.header)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (row.header) {
    if (index.column() != kLineColumn) return {};
    return qtText(text::baseFileRow(BaseBrowser::files()[row.file], row.matches));
  }
  const bool words = row.file == 0;
  const std::size_t delimiter = words ? findKeyDelimiter(row.text) : std::string_view::npos;
  switch (index.column()) {
    case kLineColumn:
      return QString::number(static_cast<qulonglong>(row.line) + 1);
    case kKeyColumn:
      return delimiter == std::string_view::npos ? QString()
                                                 : fromCp1251(row.text.substr(0, delimiter));
    default:
      return fromCp1251(delimiter == std::string_view::npos ? row.text
                                                            : row.text.substr(delimiter + 1));
  }
}

QVariant BaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
  beginResetModel();
  change();
  endResetModel();
}

}  // namespace sobesednik
