/*
 * Builds the picture preview group shared by the keyword dialogs, and a factory for their
 * read-only list tables. Show loads a file into the CPictureBox and returns an empty string on
 * success or a message naming the file and a reason; the literal "LX_Default_Picture" shows the
 * placeholder instead. The two rotate buttons resend the current file to the picture box, and only
 * while it shows a file.
 */
#include "dialogs/keywords/preview_with_rotate.h"

#include <unistd.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cerrno>

#include "platform/system_error.h"
#include "platform/text.h"
#include "rename_view/picture_box.h"

namespace lx::gui {

QTableWidget* MakeListTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setShowGrid(true);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  // The last column takes up the remaining width of the table.
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

PreviewWithRotate::PreviewWithRotate(QWidget* parent) : QGroupBox(" Image Preview ", parent) {
  auto* layout = new QVBoxLayout(this);
  picture = new CPictureBox(this);
  picture->setMinimumSize(220, 165);
  layout->addWidget(picture, 1);
  // The request is asked file by file: the name says which one it is for.
  fileName = new QLabel(this);
  fileName->setAlignment(Qt::AlignHCenter);
  fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(fileName);
  auto* row = new QHBoxLayout;
  auto* left = new QToolButton(this);
  // Uses the desktop theme's icon when there is one, else the style's arrow.
  left->setIcon(QIcon::fromTheme("object-rotate-left", style()->standardIcon(QStyle::SP_ArrowBack)));
  left->setToolTip("Rotate Left");
  auto* right = new QToolButton(this);
  right->setIcon(QIcon::fromTheme("object-rotate-right", style()->standardIcon(QStyle::SP_ArrowForward)));
  right->setToolTip("Rotate Right");
  row->addStretch();
  row->addWidget(left);
  row->addWidget(right);
  row->addStretch();
  layout->addLayout(row);
  connect(left, &QToolButton::clicked, this, [this]() {
    // Only a picture loaded from a file is rotated; with the placeholder shown the buttons do
    // nothing.
    if (picture->Source() == CPictureBox::SourceFile) picture->SetPicture(kPictureBoxCurrentFile, 12, 2, false);
  });
  connect(right, &QToolButton::clicked, this, [this]() {
    if (picture->Source() == CPictureBox::SourceFile) picture->SetPicture(kPictureBoxCurrentFile, 4, 2, false);
  });
}

std::string PreviewWithRotate::Show(const std::string& file) {
  // With no slash, find_last_of returns npos and npos + 1 wraps to 0, so the whole string is the
  // name; "/a/b.jpg" gives "b.jpg".
  const std::string name = file.substr(file.find_last_of('/') + 1);
  fileName->setText(file == "LX_Default_Picture" ? QString() : QString::fromStdString(name));
  fileName->setToolTip(QString::fromStdString(file));
  if (file == "LX_Default_Picture") {
    picture->ShowPlaceholder();
    return {};
  }
  if (picture->SetPicture(file, 0, 2, true)) return {};
  // A readable file means the failure came after reading it; otherwise errno, set by the access
  // call just made, gives the system's reason.
  const std::string reason =
      access(file.c_str(), R_OK) == 0 ? "Unable to Copy Picture to Temporary File" : SystemErrorText(errno);
  return StrFormat("Unable to Display Selected Picture %s - Reason: %s ", file.c_str(), reason.c_str());
}

}  // namespace lx::gui
