/*
 * Builds a read-only property grid: CMetaDataTree is a two-column tree view that keeps the name
 * column at a share of its width, and CMetaDataGrid puts that tree over a PropertyGridModel with a
 * description label below it. SetGrid drops empty groups, loads the model, spans and expands the
 * group rows, reapplies the split and clears the description. The split is state shared by two
 * paths: dragging column 0 writes split_, and ApplySplit, run on every resize and after each
 * SetGrid, writes it back to the column, with applying_ keeping that write from being read as a
 * drag. Changes of the current row feed ShowDescription, which shows the row's name and its tool
 * tip text.
 */
#include "common/metadata_grid.h"

#include <algorithm>
#include <vector>

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

#include "common/property_grid_model.h"

namespace lx::gui {

CMetaDataTree::CMetaDataTree(QWidget* parent) : QTreeView(parent) {
  setObjectName("MetaDataTree");
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->setSectionsMovable(false);
  // A column moved by hand sets the new split.
  connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // applying_ is true while ApplySplit sets the width itself, so that change is not taken as a
    // drag; only column 0 counts, and a zero-width viewport would divide by zero.
    if (applying_ || section != 0 || viewport()->width() <= 0) return;
    // The share is held between 10% and 90% of the viewport; for example, 300 px dragged in a 500
    // px viewport gives 0.6.
    split_ = std::clamp(static_cast<double>(size) / viewport()->width(), 0.1, 0.9);
  });
}

void CMetaDataTree::ApplySplit() {
  applying_ = true;
  // Names show whole where the grid is narrow, as long as the values keep a third.
  const int room = viewport()->width();
  // Without a model the names are not measured, so the share alone decides the width.
  const int names = model() ? NamesWidth() : 0;
  // The width is the larger of the share and the names' need, with that need capped at two thirds
  // of the room: room 600, split 0.42 and names 450 give max(252, min(450, 400)) = 400.
  setColumnWidth(0, std::max(static_cast<int>(room * split_), std::min(names, room * 2 / 3)));
  applying_ = false;
}

void CMetaDataTree::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // This runs after the base resize, so viewport()->width() is already the new width.
  ApplySplit();
}

bool CMetaDataTree::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // Only rows with a valid parent are data rows; the top-level group rows get no tip.
    if (index.isValid() && index.parent().isValid()) {
      // An elided value is shown whole; otherwise the row's description.
      const QString text = index.data(Qt::DisplayRole).toString();
      // The text's advance is tested against the cell's width less 8 px.
      const int room = visualRect(index).width() - 8;
      QString tip = index.data(Qt::ToolTipRole).toString();
      if (index.column() == 1 && fontMetrics().horizontalAdvance(text) > room) tip = text;
      if (!tip.isEmpty()) {
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        return true;
      }
    }
    // With no tip to show, any open tip is hidden and true is returned, so the base view shows
    // none of its own.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QTreeView::viewportEvent(event);
}

CMetaDataGrid::CMetaDataGrid(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  setObjectName("ImageMetaData");
  auto* layout = new QVBoxLayout(this);
  model_ = new PropertyGridModel(this);
  tree_ = new CMetaDataTree(this);
  tree_->setModel(model_);
  layout->addWidget(tree_, 1);
  description_ = new QLabel(this);
  description_->setObjectName("DescriptionArea");
  description_->setWordWrap(true);
  description_->setTextFormat(Qt::RichText);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setFrameShape(QFrame::StyledPanel);
  // The description area keeps room for at least four lines of text.
  description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 4);
  description_->setMargin(4);
  layout->addWidget(description_);
  // currentChanged follows both keyboard and mouse moves, so the description updates on either.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { ShowDescription(current); });
}

void CMetaDataGrid::SetGrid(PropertyGrid grid) {
  // A group with nothing in it would be a bare heading.
  std::erase_if(grid, [](const GridGroup& group) { return group.rows.empty(); });
  model_->SetGrid(std::move(grid));
  // Group rows span both columns, as the category rows of a property grid do.
  for (int g = 0; g < model_->rowCount(); ++g) tree_->setFirstColumnSpanned(g, QModelIndex(), true);
  tree_->expandAll();
  tree_->ApplySplit();  // the names just set may need more room
  // The old row's text is cleared, so the new grid starts with no description shown.
  description_->clear();
}

void CMetaDataGrid::ShowDescription(const QModelIndex& index) {
  if (!index.isValid()) {
    description_->clear();
    return;
  }
  // The title and text always come from the name column, whichever cell is current; both are
  // HTML-escaped because the label renders rich text.
  const QModelIndex name = index.siblingAtColumn(0);
  const QString title = name.data(Qt::DisplayRole).toString().toHtmlEscaped();
  const QString text = name.data(Qt::ToolTipRole).toString().toHtmlEscaped();
  description_->setText(QStringLiteral("<b>%1</b><br>%2").arg(title, text));
}

}  // namespace lx::gui
