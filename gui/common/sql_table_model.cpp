#include "common/sql_table_model.h"

#include <QStringList>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace lx::gui {

void SqlTableModel::SetTable(SqlTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int SqlTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(table_.rows.size());
}

int SqlTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant SqlTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const auto& row = table_.rows[static_cast<size_t>(index.row())];
  if (index.column() >= static_cast<int>(row.size())) return {};
  return QString::fromStdString(row[static_cast<size_t>(index.column())]);
}

Qt::ItemFlags SqlTableModel::flags(const QModelIndex& index) const {
  // The "There is No Data to Show ..." row is a message, not a record to pick.
  if (table_.emptyTable) return Qt::ItemIsEnabled;
  return QAbstractTableModel::flags(index);
}

QVariant SqlTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(table_.headers[static_cast<size_t>(section)]);
}

int FillTableWidget(QTableWidget* table, const SqlTable& data) {
  // The same list filled again (after an addition, a sort) keeps its column
  // widths: fitting them to the new contents alone would make them jump.
  QStringList previousHeaders;
  std::vector<int> previousWidths;
  for (int c = 0; c < table->columnCount(); ++c) {
    previousHeaders << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    previousWidths.push_back(table->columnWidth(c));
  }
  table->clear();
  table->setColumnCount(static_cast<int>(data.headers.size()));
  QStringList headers;
  for (const auto& h : data.headers) headers << QString::fromStdString(h);
  table->setHorizontalHeaderLabels(headers);
  table->setRowCount(static_cast<int>(data.rows.size()));
  for (int r = 0; r < static_cast<int>(data.rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(data.rows[r].size()) && c < table->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(data.rows[r][c]));
      // The "There is No Data to Show ..." row is a message, not a record to pick.
      if (data.emptyTable) item->setFlags(Qt::ItemIsEnabled);
      table->setItem(r, c, item);
    }
  table->resizeColumnsToContents();
  if (headers == previousHeaders)
    for (int c = 0; c < table->columnCount(); ++c)
      table->setColumnWidth(c, std::max(table->columnWidth(c), previousWidths[static_cast<size_t>(c)]));
  return data.emptyTable ? 0 : static_cast<int>(data.rows.size());
}

}  // namespace lx::gui
