#include "common/lorvexandrin_base_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>

namespace lx::gui {

namespace {
HelpVideoPlayer& Player() {
  static HelpVideoPlayer player;
  return player;
}
}  // namespace

void SetHelpVideoPlayer(HelpVideoPlayer player) { Player() = std::move(player); }

bool PlayHelpVideo(QWidget* parent, const std::string& videoName) {
  if (!Player()) return false;
  Player()(parent, videoName);
  return true;
}

void CLorvexandrinBaseDlg::showEvent(QShowEvent* event) {
  // The video name is set in the derived constructors, so the button can
  // only be made once the dialog is complete.
  if (!helpButton_ && !helpVideo.empty()) AddHelpButton();
  QDialog::showEvent(event);
}

void CLorvexandrinBaseDlg::AddHelpButton() {
  if (auto* box = findChild<QDialogButtonBox*>()) {
    helpButton_ = box->addButton(QDialogButtonBox::Help);
    helpButton_->setText(tr("Help"));
  } else {
    // A dialog with its own buttons: the help button sits in the top right corner.
    helpButton_ = new QPushButton(tr("Help"), this);
    helpButton_->adjustSize();
    helpButton_->move(width() - helpButton_->width() - 6, 6);
    helpButton_->raise();
    helpButton_->show();
  }
  helpButton_->setObjectName("HelpButton");
  helpButton_->setAutoDefault(false);
  helpButton_->setToolTip(tr("Play the help video of this window"));
  connect(helpButton_, &QPushButton::clicked, this, [this] { PlayHelpVideo(this, helpVideo); });
}

}  // namespace lx::gui
