/*
 * Builds the start-up greeting: a list of help videos filled from a fixed table, a quick-tour
 * button, a button that forwards to the ShowVideoData signal, and a check box tied to the
 * welcome-screen setting. Each list item carries its video file name in its Qt::UserRole data, so
 * activating an item passes that name to PlayHelpVideo, as the quick-tour button does with
 * kQuickTourVideo. The check box is loaded from the settings store on construction and written
 * back only in accept, so closing the dialog any other way leaves the setting unchanged. settings_
 * is a reference, so the store must outlive the dialog.
 */
#include "dialogs/app/lx_welcome_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/app_titles.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

const char* const kQuickTourVideo = "Lorvexandrin40_QuickTour.flv";

// A function-local static, built once on the first call and then returned by reference to every
// caller; its order is the order of the list in the dialog.
const std::vector<std::pair<std::string, std::string>>& WelcomeVideos() {
  static const std::vector<std::pair<std::string, std::string>> videos = {
      {"Lorvexandrin40_RibbonHome.flv", "Using the Ribbon Home"},
      {"Lorvexandrin40_RibbonRename.flv", "Using the Ribbon Rename"},
      {"Lorvexandrin40_RibbonDetails.flv", "Using the Ribbon Details"},
      {"Lorvexandrin40_RibbonOptions.flv", "Using the Ribbon Options"},
      {"Lorvexandrin40_RibbonView.flv", "Using the Ribbon View"},
      {"Lorvexandrin40_RibbonHelp.flv", "Using the Ribbon Help"},
      {"Lorvexandrin40_EditMask.flv", "Editing Renaming Mask"},
      {"Lorvexandrin40_EditMaskDlg.flv", "Editing Mask with Format Spec."},
      {"Lorvexandrin40_EditMaskListDlg.flv", "Editing Renaming Mask List"},
      {"Lorvexandrin40_EditSelectionFilter.flv", "Editing File Selection Filter"},
      {"Lorvexandrin40_SetKbdEntryDlg.flv", "Entering Photo Info"},
      {"Lorvexandrin40_SelectFormatSettingDlg.flv", "Mask Format Specifications"},
      {"Lorvexandrin40_EditKeywordDlg.flv", "Editing Keywords Table"},
      {"Lorvexandrin40_SelectKeywordDlg.flv", "Selecting Keywords from Table"},
      {"Lorvexandrin40_SetPictureCounterDlg.flv", "Setting Picture Counter"},
      {"Lorvexandrin40_SetDuplicateHandlingDlg.flv", "Handling Duplicate Names"},
      {"Lorvexandrin40_EditAllSettings.flv", "Editing All Settings"},
      {"Lorvexandrin40_UpdateRotationDlg.flv", "Updating Rotation Feature"},
      {"Lorvexandrin40_UpdateThumbNailDlg.flv", "Updating Thumbnail Option"},
      {"Lorvexandrin40_UpdateFileTimeDlg.flv", "Updating File Times Feature"},
      {"Lorvexandrin40_ViewMaskSpecDlg.flv", "Viewing Mask Format Specifications"},
      {"Lorvexandrin40_ViewAppliedMaskDlg.flv", "Viewing Applied Mask Specifications"},
      {"Lorvexandrin40_ShowVHFDataDlg.flv", "Viewing Visual Help Files Status"},
  };
  return videos;
}

CLXWelcomeDlg::CLXWelcomeDlg(SettingsStore& settings, QWidget* parent)
    : CLorvexandrinBaseDlg(parent), settings_(settings) {
  setWindowTitle(QStringLiteral("Welcome to %1").arg(FullTitle()));
  auto* layout = new QVBoxLayout(this);
  auto* greeting = new QLabel(
      QStringLiteral("<h3>Welcome to %1</h3><p>Rename your photographs in bulk from their Exif dates, their names and "
                     "your keywords. The short videos below show how; double-click one to play it.</p>")
          .arg(FullTitle()),
      this);
  greeting->setWordWrap(true);
  layout->addWidget(greeting);
  videos_ = new QListWidget(this);
  videos_->setObjectName("VideoList");
  // The title is what the user sees; the file name rides along in the item's UserRole data and is
  // read back by the itemActivated handler.
  for (const auto& [file, title] : WelcomeVideos()) {
    auto* item = new QListWidgetItem(QString::fromStdString(title), videos_);
    item->setData(Qt::UserRole, QString::fromStdString(file));
  }
  connect(videos_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { PlayHelpVideo(this, item->data(Qt::UserRole).toString().toStdString()); });
  layout->addWidget(videos_, 1);
  auto* row = new QHBoxLayout;
  quickTour_ = new QPushButton(QStringLiteral("Quick Tour"), this);
  quickTour_->setObjectName("QuickTourButton");
  // Not auto-default, so these buttons do not become the default button when they take focus and
  // Enter keeps going to OK.
  quickTour_->setAutoDefault(false);
  connect(quickTour_, &QPushButton::clicked, this, [this] { PlayHelpVideo(this, kQuickTourVideo); });
  data_ = new QPushButton(QStringLiteral("Visual Help Files Data"), this);
  data_->setObjectName("DataButton");
  data_->setAutoDefault(false);
  // A signal connected to a signal: the click is simply re-emitted as ShowVideoData, and whatever
  // the caller connected to it opens the data dialog.
  connect(data_, &QPushButton::clicked, this, &CLXWelcomeDlg::ShowVideoData);
  row->addWidget(quickTour_);
  row->addWidget(data_);
  row->addStretch();
  layout->addLayout(row);
  doNotShow_ = new QCheckBox(QStringLiteral("Do Not Show this Message Again"), this);
  doNotShow_->setObjectName("DoNotShow");
  // The box holds the inverse of the stored flag: checked means the greeting is not shown at
  // start.
  doNotShow_->setChecked(!user_settings::ShowWelcomeScreen(settings_));
  layout->addWidget(doNotShow_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CLXWelcomeDlg::accept);
  layout->addWidget(buttons);
  resize(480, 560);
}

// Only an accepted close stores the box, so Escape or the close button leave the setting as it
// was.
void CLXWelcomeDlg::accept() {
  // Opened from the status bar the box can also switch the greeting back on.
  user_settings::SetShowWelcomeScreen(settings_, !doNotShow_->isChecked());
  CLorvexandrinBaseDlg::accept();
}

}  // namespace lx::gui
