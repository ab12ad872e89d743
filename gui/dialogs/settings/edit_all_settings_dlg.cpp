/*
 * Gathers the rename settings in one grid. The selection filter runs across the top, duplicate
 * handling and rename type sit side by side, the display options sit beside the More Options box,
 * and the buttons are at the bottom. The constructor loads each widget from a RenameSettingsChoice
 * and Choice reads them back into a new one, so each widget's index or id maps to one field in
 * both directions. The More Options box reads the SettingsStore itself, and WriteMoreOptions hands
 * it the store to write. OK closes the dialog only when that box reports no refusal.
 */
#include "dialogs/settings/edit_all_settings_dlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/prompts.h"
#include "common/command_table.h"
#include "dialogs/rename/selection_filter_field.h"
#include "dialogs/settings/more_options.h"
#include "rename/list/duplicate_names.h"
#include "rename/run/rename_path.h"

namespace lx::gui {

namespace {

// Builds a combo box of the texts and selects current, or the first item when current is out of
// range; for example, a thumbnail mode of 5 shows as index 0.
QComboBox* Choices(std::initializer_list<const char*> texts, int current, QWidget* parent) {
  auto* box = new QComboBox(parent);
  for (const char* text : texts) box->addItem(QString::fromUtf8(text));
  box->setCurrentIndex(current >= 0 && current < box->count() ? current : 0);
  return box;
}

// A field's tip: its label as the bold title, then one or two plain sentences.
void Tip(QWidget* field, const char* title, const char* description) {
  // ToolTipHtml turns the title and description into the tooltip's markup.
  field->setToolTip(ToolTipHtml(QString::fromUtf8(title), QString::fromUtf8(description)));
}

}  // namespace

CEditAllSettingsDlg::CEditAllSettingsDlg(const RenameSettingsChoice& current, const SettingsStore& settings,
                                         Prompts* prompts, QWidget* parent)
    : CLorvexandrinBaseDlg(parent) {
  helpVideo = "Lorvexandrin40_EditAllSettingsDlg.flv";
  setWindowTitle(QStringLiteral("Edit Quorin Lorvexandrin Settings and Options "));
  auto* layout = new QGridLayout(this);

  filter_ = new CSelectionFilterField(current.filterText, current.caseSensitive, prompts, this);
  layout->addWidget(filter_, 0, 0, 1, 2);
  Tip(filter_->Edit(), "File Selection Filter",
      "Which files of the folder are listed, for instance *.jpg; *.cr2. Several patterns are separated by semicolons.");
  Tip(filter_->ReadyFilters(), "Ready Filters",
      "Fills the filter with a ready one: JPEG photos, all photos, photos and videos, or RAW files.");
  Tip(filter_->CaseBox(), "Case Sensitive Selection",
      "When checked, *.jpg does not list IMG_0001.JPG: capitals and small letters must match.");

  auto* duplicates = new QGroupBox(QStringLiteral(" Handling of Duplicate Files "), this);
  auto* dupLayout = new QVBoxLayout(duplicates);
  auto* suffixRow = new QHBoxLayout;
  suffixRow->addWidget(new QLabel(QStringLiteral("Suffix Mask for Duplicate Files: "), duplicates));
  suffix_ = new QComboBox(duplicates);
  for (const DuplicateSuffixEntry& entry : DuplicateSuffixMasks()) {
    // The item shows the mask in quotes, while its data holds the bare mask. Choice reads the
    // data, so the quotes never reach the setting.
    suffix_->addItem(QStringLiteral("\"%1\"").arg(QString::fromUtf8(entry.mask)), QString::fromUtf8(entry.mask));
    // Each mask's description becomes the tooltip of its own drop-down item.
    suffix_->setItemData(suffix_->count() - 1, QString::fromUtf8(entry.description), Qt::ToolTipRole);
  }
  // A negative index from DuplicateSuffixIndex, such as for a mask not in the list, selects the
  // first mask.
  suffix_->setCurrentIndex(std::max(0, DuplicateSuffixIndex(current.suffixMask)));
  Tip(suffix_, "Suffix Mask for Duplicate Files",
      "When several files would get the same new name, this numbered suffix keeps them apart.");
  suffixRow->addWidget(suffix_, 1);
  dupLayout->addLayout(suffixRow);
  suffixMode_ = new QButtonGroup(this);
  auto* onlyDuplicates = new QRadioButton(QStringLiteral("Add Suffix to Duplicate Names"), duplicates);
  auto* alsoOriginal = new QRadioButton(QStringLiteral("Add Suffix Also to Original"), duplicates);
  // Ids 0 and 1 are what Choice tests: id 1 means the suffix also goes on the original.
  suffixMode_->addButton(onlyDuplicates, 0);
  suffixMode_->addButton(alsoOriginal, 1);
  (current.suffixIncludesRoot ? alsoOriginal : onlyDuplicates)->setChecked(true);
  Tip(onlyDuplicates, "Add Suffix to Duplicate Names",
      "The first file of a group of equal names keeps its name; the others get a suffix.");
  Tip(alsoOriginal, "Add Suffix Also to Original",
      "Every file of a group of equal names gets a suffix, the first too.");
  dupLayout->addWidget(onlyDuplicates);
  dupLayout->addWidget(alsoOriginal);
  dupLayout->addStretch();
  layout->addWidget(duplicates, 1, 0);

  auto* typesBox = new QGroupBox(QStringLiteral(" Files Renaming Type "), this);
  auto* typeLayout = new QVBoxLayout(typesBox);
  types_ = new QButtonGroup(this);
  // Position t is rename type t and becomes the button's id below.
  const char* typeTexts[4] = {"Simple Rename ", "Backup Rename", "Target Rename", "Target Rename with Source Delete"};
  const char* typeTips[4] = {
      "Files are renamed in their own folder.",
      "A copy of each file is kept in a backup folder before it is renamed.",
      "Renamed copies are written to a target folder; the originals stay as they are.",
      "Renamed copies are written to a target folder, then the originals are deleted.",
  };
  for (int t = 0; t < 4; ++t) {
    auto* button = new QRadioButton(QString::fromUtf8(typeTexts[t]), typesBox);
    Tip(button, typeTexts[t], typeTips[t]);
    types_->addButton(button, t);
    typeLayout->addWidget(button);
  }
  // button returns null for an id outside 0 to 3, so no type is checked; Choice then reads
  // checkedId -1 as type 0.
  if (QAbstractButton* chosen = types_->button(current.renameType)) chosen->setChecked(true);
  typeDescription_ = new QLabel(typesBox);
  typeDescription_->setWordWrap(true);
  typeDescription_->setForegroundRole(QPalette::PlaceholderText);
  typeLayout->addWidget(typeDescription_);
  // Shows the settings text of a type under the buttons. It runs once for the starting type, then
  // on every click with the clicked button's id.
  auto describe = [this](int type) { typeDescription_->setText(QString::fromUtf8(RenameTypeSettingsText(type))); };
  describe(current.renameType);
  connect(types_, &QButtonGroup::idClicked, this, describe);
  layout->addWidget(typesBox, 1, 1);

  auto* display = new QGroupBox(QStringLiteral(" Display Options "), this);
  auto* form = new QFormLayout(display);
  thumbnails_ = Choices(
      {"No ThumbNail (Very Fast Display)", "Raw ThumbNail (Fast Display)", "High Res. ThumbNail (Slow Display)"},
      current.thumbnailMode, display);
  // A true flag selects index 1 and a false one index 0; Choice maps index 1 back to true.
  rotation_ = Choices({"Keep Orientation", "Automatically based on Exif"}, current.autoRotate ? 1 : 0, display);
  outline_ = Choices({"Do Not Show Outline of Rename Operations", "Always Show Outline of Rename Operations"},
                     current.showRenameOutline ? 1 : 0, display);
  // The path display type is used as the index directly, and Choice returns the index unchanged.
  pathDisplay_ = Choices({"File Name Only", "Complete File Path"}, current.filePathDisplayType, display);
  Tip(thumbnails_, "ThumbNail Display",
      "Whether the list shows thumbnails: none is fastest, the stored ones are quick, full ones are slow. For this "
      "run of the program only.");
  Tip(rotation_, "Rotate Image View",
      "Whether the preview turns a photo upright as its Exif orientation says. For this run of the program only.");
  Tip(outline_, "Show Results of Renaming Operations", "Whether a summary box is shown after each rename.");
  Tip(pathDisplay_, "Files Path Display", "Whether the list's first column shows the file name or its whole path.");
  form->addRow(QStringLiteral("ThumbNail Display: "), thumbnails_);
  form->addRow(QStringLiteral("Rotate Image View: "), rotation_);
  form->addRow(QStringLiteral("Show Results of Renaming Operations: "), outline_);
  form->addRow(QStringLiteral("Files Path Display: "), pathDisplay_);
  layout->addWidget(display, 2, 0);

  // Options this program adds; each is stored on OK.
  more_ = new CMoreOptionsBox(settings, this);
  layout->addWidget(more_, 2, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons, 3, 0, 1, 2);
  // An option that cannot be stored keeps the dialog open, with the reason.
  connect(buttons, &QDialogButtonBox::accepted, this, [this, prompts] {
    const std::string refusal = more_->Refusal();
    if (refusal.empty()) {
      accept();
    } else if (prompts) {
      // The title names the time zone option, the only one the box's Refusal checks.
      prompts->ShowWarning(refusal, "Time Zone of the Trip");
    }
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RenameSettingsChoice CEditAllSettingsDlg::Choice() const {
  RenameSettingsChoice choice;
  choice.filterText = filter_->Text();
  choice.caseSensitive = filter_->CaseSensitive();
  // checkedId is -1 when no type is checked, which is read as type 0.
  choice.renameType = std::max(0, types_->checkedId());
  // The bare mask from the item data, not the quoted text shown.
  choice.suffixMask = suffix_->currentData().toString().toStdString();
  choice.suffixIncludesRoot = suffixMode_->checkedId() == 1;
  choice.showRenameOutline = outline_->currentIndex() == 1;
  // Index 0 to 2, numbered as the thumbnail dialog's modes are: none, raw, high resolution.
  choice.thumbnailMode = thumbnails_->currentIndex();
  choice.filePathDisplayType = pathDisplay_->currentIndex();
  choice.autoRotate = rotation_->currentIndex() == 1;
  return choice;
}

// The box compares each field with the store and writes only what changed.
void CEditAllSettingsDlg::WriteMoreOptions(SettingsStore& settings) const { more_->Write(settings); }

}  // namespace lx::gui
