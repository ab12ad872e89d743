/*
 * A dialog of four radio buttons, one per file time update mode, in the order of
 * kFileTimeModeTexts, so a button's position is its mode number. The constructor checks the button
 * of the given mode and disables the creation-only choice. Mode reads back the position of the
 * checked button once the dialog is closed.
 */
#include "dialogs/rename/update_file_time_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/app_titles.h"

namespace lx::gui {

// Index i is mode i: the constructor, Choice and Mode all rely on this order.
const char* const kFileTimeModeTexts[4] = {"Leave File Time Unchanged", "Update File Creation Time",
                                           "Update File Modification Time", "Update All File Times"};

// Shown as the tooltip of the disabled creation-only choice.
const char* const kCreationTimeNotSettable =
    "Not available on Linux: a file's creation time is set by the file system when the file is made, and no "
    "program can change it afterwards. \"Update All File Times\" sets the modification time and says so in the log.";

CUpdateFileTimeDlg::CUpdateFileTimeDlg(int mode, QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  helpVideo = "Lorvexandrin40_UpdateFileTimeDlg.flv";
  setWindowTitle(QStringLiteral("Selection of File Time Update Mode"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(AppTitle() + QStringLiteral(" can update File Creation Time and Modification Time on "
                                                           "Request:"),
                               this));
  auto* status = new QGroupBox(QStringLiteral(" File Time Status Update "), this);
  auto* statusLayout = new QVBoxLayout(status);
  // Plain explanatory labels; none of them is tied to a setting.
  for (const char* text : {"The Operating System maintains three File Times: ",
                           "File Creation Time:  The date and time the file was created",
                           "File Last Access Time: The date and time the file was last accessed for reading",
                           "File Modification Time: The date and time the file was last modified",
                           "Note that Last Access Time is always updated at the same time"})
    statusLayout->addWidget(new QLabel(QString::fromUtf8(text), status));
  layout->addWidget(status);
  auto* selection = new QGroupBox(QStringLiteral(" Selection of File Time Update Type "), this);
  auto* selectionLayout = new QVBoxLayout(selection);
  for (int i = 0; i < 4; ++i) {
    choices_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(kFileTimeModeTexts[i]), selection);
    selectionLayout->addWidget(choices_[static_cast<size_t>(i)]);
  }
  // Mode 1 stays listed but the user cannot pick it.
  choices_[kFileTimeCreationOnly]->setEnabled(false);
  choices_[kFileTimeCreationOnly]->setToolTip(QString::fromUtf8(kCreationTimeNotSettable));
  // A mode outside 0 to 3 checks the first choice, leaving file times unchanged.
  choices_[static_cast<size_t>(mode >= 0 && mode <= 3 ? mode : 0)]->setChecked(true);
  layout->addWidget(selection);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CUpdateFileTimeDlg::Mode() const {
  for (int i = 0; i < 4; ++i)
    if (choices_[static_cast<size_t>(i)]->isChecked()) return i;
  // Reached only when no button is checked; 0 matches the constructor's fallback.
  return 0;
}

}  // namespace lx::gui
