/*
 * Shows a modeless progress dialog for a folder read. The reader calls CountFile for each file and
 * polls SkipPressed. The dialog never stops the read itself: the skip button only sets a flag that
 * the caller has to check.
 */
#include "dialogs/rename/img_read_progress_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/version.h"

namespace lx::gui {

CImgReadProgressDlg::CImgReadProgressDlg(QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  setWindowTitle("Reading Thumbnails Data ... Please Wait or Skip Reading ");
  // Modeless, so the caller's read loop keeps running while the dialog is up. The skip click is
  // only delivered when that loop lets Qt process events.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel("Creating Thumbnail for File ", this));
  file_ = new QLabel(this);
  file_->setTextFormat(Qt::PlainText);
  file_->setMinimumWidth(320);
  fileRow->addWidget(file_, 1);
  layout->addLayout(fileRow);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel("Files Count: ", this));
  countLabel_ = new QLabel("0", this);
  countLabel_->setObjectName("FilesCount");
  countRow->addWidget(countLabel_, 1);
  layout->addLayout(countRow);
  auto* hint =
      new QLabel(QString("Click on the Button 'Skip ThumbNails Reading' to Speed up File Listing. Note that No "
                         "Thumbnails will be displayed and ") +
                     kAppTitle + " will switch to 'No ThumbNail' Mode...",
                 this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  skipButton_ = new QPushButton("Skip ThumbNails Reading", this);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(skipButton_);
  layout->addLayout(buttonRow);
  // Once set, the flag is never cleared for the life of the dialog.
  connect(skipButton_, &QPushButton::clicked, this, [this]() { skip_ = true; });
}

void CImgReadProgressDlg::CountFile(const std::string& path, bool show) {
  // The count grows even when the labels are not updated, so FilesCount stays exact. The label
  // simply jumps, for example from 1 to 50 if only those files are shown.
  ++count_;
  if (!show) return;
  // Eliding in the middle to the label's current width keeps both the start of a long path and the
  // file name at its end.
  file_->setText(fontMetrics().elidedText(QString::fromStdString(path), Qt::ElideMiddle, file_->width()));
  countLabel_->setText(QString::number(count_));
}

}  // namespace lx::gui
