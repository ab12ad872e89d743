/*
 * Builds a folder chooser over a QFileSystemModel that lists only directories and drives and shows
 * only the name column. SelectFolder records the requested folder, expands its ancestors and makes
 * it current; because the model reads folders in the background, the directoryLoaded handler calls
 * SelectFolder again for each loaded ancestor of pending_, so the selection moves deeper as levels
 * arrive. Once the user makes another folder current, pending_ is cleared and later loads stop
 * pulling the selection back. SelectedFolder returns selected_, which SelectFolder sets even when
 * the folder is not in the tree yet.
 */
#include "dialogs/app/select_path_dlg.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "storage/database.h"

namespace lx::gui {

CSelectPathDlg::CSelectPathDlg(const QString& startFolder, QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  setObjectName("CSelectPathDlg");
  setWindowTitle(QStringLiteral("Select Path to Quorin Lorvexandrin Database"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Path to Quorin Lorvexandrin Database "), this);
  auto* inner = new QVBoxLayout(group);
  auto* undefined = new QLabel(QStringLiteral("The Path to Quorin Lorvexandrin is Undefined !!!!"), group);
  QFont bold = undefined->font();
  bold.setBold(true);
  undefined->setFont(bold);
  inner->addWidget(undefined);
  inner->addWidget(new QLabel(
      QStringLiteral("Without a Valid Database Path, the Application Lorvexandrin could not work ... "), group));
  inner->addWidget(new QLabel(
      QStringLiteral("Please Select Now the Path for the Creation of Lorvexandrin Database (Lorvexandrin.sq3)"),
      group));

  model_ = new QFileSystemModel(this);
  // AllDirs lists directories only; NoDotAndDotDot drops "." and ".."; Hidden keeps hidden folders
  // in the list.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
  model_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(group);
  tree_->setModel(model_);
  // Column 0 is the name; the model's other columns (size, type, date) are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  tree_->setMinimumHeight(260);
  inner->addWidget(tree_, 1);

  selectedLabel_ = new QLabel(group);
  selectedLabel_->setObjectName("SelectedFolder");
  inner->addWidget(selectedLabel_);
  inner->addWidget(new QLabel(
      QStringLiteral("The  Default Path for Linux is  %1").arg(QString::fromStdString(DefaultDatabaseFolder())),
      group));
  layout->addWidget(group, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select Path"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    selected_ = model_->filePath(index);
    // When the change comes from SelectFolder itself, selected_ equals pending_ and the request
    // stays pending.
    if (selected_ != pending_) pending_.clear();  // the user's own choice from now on
    selectedLabel_->setText(QStringLiteral("Selected Folder: ") + selected_);
  });
  // The model reads folders on a thread: the start folder's levels appear
  // one by one, and each one loaded lets the selection go one level deeper.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // Both sides end in a slash so that prefixes match whole folder names: with pending
    // "/home/alex/photos", a loaded "/home/al" gives "/home/al/", which does not prefix
    // "/home/alex/photos/", while a loaded "/home" gives "/home/", which does. "/" is kept as it
    // is to avoid "//".
    if (pending_.isEmpty() || !(pending_ + '/').startsWith(loaded == "/" ? loaded : loaded + '/')) return;
    SelectFolder(pending_);
  });
  SelectFolder(startFolder);
  resize(560, 520);
}

void CSelectPathDlg::SelectFolder(const QString& folder) {
  const QModelIndex index = model_->index(folder);
  selected_ = folder;
  selectedLabel_->setText(QStringLiteral("Selected Folder: ") + folder);
  // A folder the model gives no index for only sets the text; pending_ is left as it was.
  if (!index.isValid()) return;
  pending_ = folder;
  // Expanding each ancestor asks the model to read that level, which later raises directoryLoaded
  // for it.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  tree_->expand(index);
  // Reads the folder's own children so that it appears expanded with its content.
  if (model_->canFetchMore(index)) model_->fetchMore(index);
}

bool CSelectPathDlg::Shows(const QString& folder) const {
  // All four conditions must hold, so a folder that is current but still collapsed or unselected
  // does not count.
  const QModelIndex index = model_->index(folder);
  return index.isValid() && tree_->currentIndex() == index && tree_->isExpanded(index) &&
         tree_->selectionModel()->isSelected(index);
}

}  // namespace lx::gui
