/*
 * Lets the user choose one of four rename types and, for any type but 0, the path the renamed
 * files go to. Every change runs Recompute: a new type, a typed sub-folder or a browsed folder.
 * Recompute fills a RenamePathRequest from the source path, the browsed folder and the sub-folder,
 * asks ComputeRenamePath for the path and whether OK may be pressed, and writes both back into the
 * widgets. The browsed folder is kept only in browsed_, set through SetBrowsedFolder, which Browse
 * calls. Type, RenamePath and OkEnabled read the outcome back for the caller.
 */
#include "dialogs/rename/set_rename_path_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "rename/run/rename_path.h"

namespace lx::gui {

CSetRenamePathDlg::CSetRenamePathDlg(const std::string& sourcePath, const std::string& renamePath, int type,
                                     Prompts* prompts, QWidget* parent)
    : CLorvexandrinBaseDlg(parent), sourcePath_(sourcePath), prompts_(prompts) {
  setWindowTitle("Set Quorin Lorvexandrin Path");
  helpVideo = "Lorvexandrin40_SetRenamePathDlg.flv";
  auto* form = new QFormLayout;
  typeList_ = new QComboBox(this);
  // The command texts double an ampersand, which a combo box would show as two characters; one is
  // kept, so item t is the name of type t.
  for (int t = 0; t <= 3; ++t) typeList_->addItem(QString::fromUtf8(RenameTypeCommandText(t)).replace("&&", "&"));
  form->addRow("Requested Renaming Type: ", typeList_);
  description_ = new QLabel(this);
  description_->setWordWrap(true);
  form->addRow(description_);
  source_ = new QLineEdit(QString::fromStdString(sourcePath), this);
  source_->setReadOnly(true);
  form->addRow("Source Path: ", source_);
  renamePath_ = new QLineEdit(QString::fromStdString(renamePath), this);
  browse_ = new QPushButton("Browse Rename Path", this);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(renamePath_, 1);
  pathRow->addWidget(browse_);
  renamePathLabel_ = new QLabel("Rename Path: ", this);
  form->addRow(renamePathLabel_, pathRow);
  subFolder_ = new QLineEdit(this);
  subFolderLabel_ = new QLabel("Relative Sub-Directory: ", this);
  form->addRow(subFolderLabel_, subFolder_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons_);
  setMinimumWidth(560);

  // A type outside 0 to 3 falls back to 0. The index is set before the signals are connected, so
  // the first Recompute comes only from the explicit call at the end.
  typeList_->setCurrentIndex(type >= 0 && type <= 3 ? type : 0);
  connect(typeList_, &QComboBox::currentIndexChanged, this, &CSetRenamePathDlg::Recompute);
  // textEdited fires only for the user's typing, not for the setText that Recompute itself makes
  // on this field.
  connect(subFolder_, &QLineEdit::textEdited, this, &CSetRenamePathDlg::Recompute);
  connect(browse_, &QPushButton::clicked, this, &CSetRenamePathDlg::Browse);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Recompute();
}

// currentIndex is -1 for an empty combo box; that is read as type 0.
int CSetRenamePathDlg::Type() const { return std::max(0, typeList_->currentIndex()); }
std::string CSetRenamePathDlg::RenamePath() const { return renamePath_->text().toStdString(); }
bool CSetRenamePathDlg::OkEnabled() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

void CSetRenamePathDlg::SetBrowsedFolder(const std::string& folder) {
  browsed_ = folder;
  // Ensures a trailing slash, so /home/a becomes /home/a/; an empty folder stays empty.
  if (!browsed_.empty() && browsed_.back() != '/') browsed_ += '/';
  Recompute();
}

void CSetRenamePathDlg::Browse() {
  QString start = renamePath_->text();
  // The picker starts at the current rename path, or at the root when there is none. A cancelled
  // picker returns an empty string, which leaves browsed_ as it was.
  if (start.isEmpty()) start = "/";
  const QString chosen = QFileDialog::getExistingDirectory(this, "Select Target Directory for Files Renaming", start);
  if (!chosen.isEmpty()) SetBrowsedFolder(chosen.toStdString());
}

void CSetRenamePathDlg::Recompute() {
  // Stops a nested run when a widget update made here emits a signal that leads back into
  // Recompute.
  if (recomputing_) return;
  recomputing_ = true;
  const int type = Type();
  description_->setText(QString::fromUtf8(RenameTypeDialogText(type)));
  // Type 0 needs no target, so the path field, browse button, sub-folder field and their labels
  // are hidden for it.
  const bool withPath = type != 0;
  for (QWidget* w :
       {static_cast<QWidget*>(renamePath_), static_cast<QWidget*>(browse_), static_cast<QWidget*>(subFolder_),
        static_cast<QWidget*>(renamePathLabel_), static_cast<QWidget*>(subFolderLabel_)})
    w->setVisible(withPath);
  RenamePathRequest request;
  request.type = type;
  request.sourcePath = sourcePath_;
  request.browsedPath = browsed_;
  request.subFolder = subFolder_->text().toStdString();
  const RenamePathResult result = ComputeRenamePath(request, prompts_);
  // ComputeRenamePath may rewrite the sub-folder in the request; only then is the field updated,
  // so text the user is typing is not replaced needlessly.
  if (request.subFolder != subFolder_->text().toStdString())
    subFolder_->setText(QString::fromStdString(request.subFolder));
  source_->setText(QString::fromStdString(sourcePath_));
  renamePath_->setText(QString::fromStdString(result.renamePath));
  // OK follows the computed result, so the dialog cannot be accepted while ComputeRenamePath
  // withholds it.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(result.okEnabled);
  recomputing_ = false;
}

}  // namespace lx::gui
