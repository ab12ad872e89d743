/*
 * A dialog of three radio buttons for the thumbnail display mode, each followed by an indented
 * grey note giving its typical speed. A button's position is its mode. The constructor checks the
 * given mode and Mode returns the position of the checked button.
 */
#include "dialogs/rename/update_thumbnail_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lx::gui {

namespace {
// The notes' figures are the program's long-standing ones; on today's
// machines every mode is faster than they say, never slower.
const char* const kChoices[3][2] = {
    {"Straight and Simple Display (No ThumbNails): this leads to very fast list update",
     "Typical Figure for a Directory with 300 pictures: about 2 seconds"},
    {"Raw ThumbNails (as stored in the picture, unscaled and unrotated): this leads to moderate speed update",
     "Typical Figure for a Directory with 300 pictures: about 10 seconds"},
    {"High Resolution ThumbNails (Scaled and Rotated if required): this leads to slow update",
     "Typical Figure for a Directory with 300 pictures: about 30 seconds"},
};
}  // namespace

CUpdateThumbNailDlg::CUpdateThumbNailDlg(int mode, QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  helpVideo = "Lorvexandrin40_UpdateThumbNailDlg.flv";
  setWindowTitle(QStringLiteral("ThumbNail Display"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Display ThumbNails Selection "), this);
  auto* groupLayout = new QVBoxLayout(group);
  for (int i = 0; i < 3; ++i) {
    auto* choice = new QRadioButton(QString::fromUtf8(kChoices[i][0]), group);
    choices_[static_cast<size_t>(i)] = choice;
    groupLayout->addWidget(choice);
    auto* note = new QLabel(QString::fromUtf8(kChoices[i][1]), group);
    // Indents the note 24 pixels under its button and leaves 6 pixels below it before the next
    // choice.
    note->setContentsMargins(24, 0, 0, 6);
    // PlaceholderText draws the note in the palette's dimmer text colour.
    note->setForegroundRole(QPalette::PlaceholderText);
    groupLayout->addWidget(note);
  }
  // Unlike the file time dialog, an out-of-range mode falls back to 2, the high-resolution
  // thumbnails.
  choices_[static_cast<size_t>(mode >= 0 && mode <= 2 ? mode : 2)]->setChecked(true);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CUpdateThumbNailDlg::Mode() const {
  for (int i = 0; i < 3; ++i)
    if (choices_[static_cast<size_t>(i)]->isChecked()) return i;
  // The same fallback as the constructor, for when nothing is checked.
  return 2;
}

}  // namespace lx::gui
