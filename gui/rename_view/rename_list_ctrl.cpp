/*
 * Turns the core rename list into a Qt table and shows it in a table view. RenameListTableModel
 * answers each Qt data query by asking the core model for cell text, text colour and row paths. It
 * asks ThumbnailMaker for thumbnails and requests a missing one only when a row is drawn;
 * ThumbnailArrived then repaints just the cell whose path matches. CRenameFileListCtrl owns the
 * table model and keeps the core's per-row selected flags and the view's selection in step in both
 * directions. The syncing_ flag stops a copy from the core from being written straight back into
 * it, and header clicks sort through the core before a reload.
 */
#include "rename_view/rename_list_ctrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "common/colours.h"
#include "rename_view/picture_transform.h"
#include "rename_view/thumbnails.h"

namespace lx::gui {

RenameListTableModel::RenameListTableModel(RenameListModel& model, ThumbnailMaker& thumbnails, QObject* parent)
    : QAbstractTableModel(parent), model_(model), thumbnails_(thumbnails) {}

int RenameListTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // With no rows but a placeholder line, one row is reported so the line can show; data returns it
  // only in column 0.
  if (!model_.PlaceholderLine().empty() && model_.RowCount() == 0) return 1;
  return model_.RowCount();
}

int RenameListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumnCount;
}

QVariant RenameListTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  // Checked before the switch: when the core is empty, the one reported row is the placeholder,
  // and the core has no row 0 to ask.
  if (model_.RowCount() == 0) {
    if (role == Qt::DisplayRole && column == 0) return QString::fromStdString(model_.PlaceholderLine());
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(model_.ColumnText(row, column));
    case Qt::ToolTipRole: {
      const QString text = QString::fromStdString(model_.ColumnText(row, column));
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::ForegroundRole:
      // The core's colour is passed through ReadableOn against the live background, so text stays
      // legible when the base follows the button face or a dark look.
      return ReadableOn(ColourFromColorRef(model_.OnGetCellTextColor(row, column)), background());
    case Qt::DecorationRole: {
      if (column != 0 || !showThumbnails) return {};
      const auto* r = model_.Row(row);
      if (r == nullptr) return {};
      const QImage image = thumbnails_.Thumbnail(QString::fromStdString(r->data.FilePath));
      if (image.isNull()) {
        // Only rows being drawn ask: those in view are made first.
        thumbnails_.Request(r->data.FilePath, r->data.Orientation);
        return {};
      }
      return QPixmap::fromImage(image);
    }
    default:
      return {};
  }
}

QVariant RenameListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kListColumnCount) return {};
  return QString::fromUtf8(kListColumnHeadings[section]);
}

void RenameListTableModel::Reload() {
  beginResetModel();
  // A reset can reorder or replace rows, so cached path-to-row guesses are dropped with it.
  rowOfPath_.clear();
  endResetModel();
}

int RenameListTableModel::RowOfPath(const std::string& path) {
  // A cached index counts only if that row still holds the path; after a sort, row 3 may hold
  // another file, and that sends the lookup to a rebuild.
  auto matches = [&](int row) {
    const RenameListRow* r = model_.Row(row);
    return r != nullptr && r->data.FilePath == path;
  };
  auto found = rowOfPath_.find(path);
  if (found != rowOfPath_.end() && matches(found->second)) return found->second;
  // Rows were added, sorted or renamed since: one pass, not one per thumbnail.
  rowOfPath_.clear();
  // emplace keeps the first row for a repeated path; a path not listed after the rebuild gives -1.
  for (int i = 0; i < model_.RowCount(); ++i) rowOfPath_.emplace(model_.Row(i)->data.FilePath, i);
  found = rowOfPath_.find(path);
  return found != rowOfPath_.end() && matches(found->second) ? found->second : -1;
}

void RenameListTableModel::ThumbnailArrived(const QString& path) {
  const int row = RowOfPath(path.toStdString());
  if (row < 0) return;
  const QModelIndex cell = index(row, 0);
  emit dataChanged(cell, cell, {Qt::DecorationRole});
}

namespace {

// A thumbnail still being made already takes its room beside the name: the
// name stands where it will stay, and fitting the column counts the thumbnail
// in, though thumbnails arrive after the fit.
class ThumbnailRoomDelegate : public QStyledItemDelegate {
 public:
  ThumbnailRoomDelegate(const RenameListTableModel& table, QObject* parent)
      : QStyledItemDelegate(parent), table_(table) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Without a picture the view's icon size stands: an empty square.
    if (table_.showThumbnails) option->features |= QStyleOptionViewItem::HasDecoration;
  }

 private:
  const RenameListTableModel& table_;
};

}  // namespace

CRenameFileListCtrl::CRenameFileListCtrl(RenameListModel& model, ThumbnailMaker& thumbnails, QWidget* parent)
    : QTableView(parent), model_(model) {
  setObjectName("RenameFileList");
  table_ = new RenameListTableModel(model, thumbnails, this);
  setModel(table_);
  // Only column 0 shows thumbnails, so only it gets the delegate that reserves their room.
  setItemDelegateForColumn(0, new ThumbnailRoomDelegate(*table_, this));
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  SetThumbnailsShown(false);
  // The lambda reads the viewport palette when called, so ForegroundRole follows whatever
  // ApplyBackground last set.
  table_->background = [this] { return viewport()->palette().color(QPalette::Base); };
  ApplyBackground();

  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_.SortByColumnClick(column);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, model_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    Reload();
  });
  // Each change rewrites every row's selected flag in the core from the view; changes made while
  // syncing from the core are ignored.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
    if (syncing_) return;
    const int rows = model_.RowCount();
    for (int i = 0; i < rows; ++i) model_.SetRowSelected(i, selectionModel()->isRowSelected(i, {}));
  });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit RowActivated(index.row());
  });
}

void CRenameFileListCtrl::Reload() {
  // Guarded so a selection change caused by the reset is not copied into the core before
  // SyncSelectionFromModel restores the core's selection.
  syncing_ = true;
  table_->Reload();
  syncing_ = false;
  SyncSelectionFromModel();
}

void CRenameFileListCtrl::SyncSelectionFromModel() {
  syncing_ = true;
  QItemSelection selection;
  for (int i = 0; i < model_.RowCount(); ++i)
    if (model_.Rows()[static_cast<size_t>(i)].selected)
      selection.select(table_->index(i, 0), table_->index(i, kListColumnCount - 1));
  // ClearAndSelect makes the view's selection exactly the core's selected rows; the current index
  // is then set with NoUpdate so it does not alter that selection.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const int current = model_.SelectedRow();
  if (current >= 0 && current < model_.RowCount()) {
    selectionModel()->setCurrentIndex(table_->index(current, 0), QItemSelectionModel::NoUpdate);
    scrollTo(table_->index(current, 0));
  }
  syncing_ = false;
}

void CRenameFileListCtrl::FitColumns() {
  for (int column : {0, 2, 3, 1, 4}) resizeColumnToContents(column);
}

void CRenameFileListCtrl::SetThumbnailsShown(bool shown) {
  table_->showThumbnails = shown;
  // Hidden thumbnails keep a 1 x 1 icon size; fixed row heights are kThumbnailSize + 4 with
  // thumbnails, else the font height + 6.
  const int side = shown ? kThumbnailSize : 1;
  setIconSize(QSize(side, side));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(shown ? kThumbnailSize + 4 : fontMetrics().height() + 6);
}

void CRenameFileListCtrl::SetButtonFaceBackground(bool buttonFace) {
  buttonFace_ = buttonFace;
  ApplyBackground();
}

void CRenameFileListCtrl::ApplyBackground() {
  // Only the base is the list's own; every other colour comes from the look.
  applying_ = true;
  // A fresh palette leaves every role at the application default; only Base is overridden, and
  // only for the button-face background.
  QPalette p;
  if (buttonFace_) p.setColor(QPalette::Base, QApplication::palette(this).color(QPalette::Button));
  // setPalette raises a PaletteChange, which applying_ keeps changeEvent from answering with
  // another ApplyBackground.
  setPalette(p);
  applying_ = false;
  viewport()->update();
}

void CRenameFileListCtrl::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // A palette change from outside, such as a new application look, reapplies the background so the
  // button-face base tracks the new Button colour.
  if (!applying_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
    ApplyBackground();
}

// Only the global position is passed on; the receiver builds and shows the menu.
void CRenameFileListCtrl::contextMenuEvent(QContextMenuEvent* event) { emit ContextMenuAt(event->globalPos()); }

}  // namespace lx::gui
