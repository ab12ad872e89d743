/*
 * Implements the renaming-mask editor. Every change to the mask box goes through MaskChanged,
 * which strips forbidden characters, parses the text into parsed_, shows either the sample name or
 * the parse error, and sets the state of the View, Add and Modify buttons from the parse and a
 * store lookup. The action buttons open sub-dialogs: the format picker feeds InsertSpecification,
 * the suffix chooser replaces the suffix settings, and the viewer reads parsed_. Adding to or
 * modifying the store ends in Reload, which resets the root mask and turns the store buttons off
 * until the next edit.
 */
#include "dialogs/masks/edit_mask_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/prompts.h"
#include "base/version.h"
#include "common/modal_hook.h"
#include "dialogs/masks/select_format_spec_dlg.h"
#include "dialogs/masks/view_mask_spec_dlg.h"
#include "dialogs/rename/set_duplicate_handling_dlg.h"
#include "masks/mask_data.h"
#include "masks/name_cleaning.h"
#include "platform/text.h"
#include "rename/list/duplicate_names.h"
#include "storage/database.h"
#include "storage/database_keyword_source.h"
#include "storage/mask_store.h"
#include "storage/picture_counter.h"

namespace lx::gui {

namespace {

// The sample file name that every sample evaluation is run against; it is also shown in the sample
// group.
constexpr const char* kSampleFile = "IMG_01234.jpg";

// A framed, wrapping label whose text can be selected with the mouse, so the computed names can be
// copied.
QLabel* ValueLine(QWidget* parent) {
  auto* line = new QLabel(parent);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->setFrameShape(QFrame::StyledPanel);
  line->setWordWrap(true);
  return line;
}

}  // namespace

// sampleTime_ is read once here, so the time label and every later sample evaluation use the same
// moment.
CEditMaskDlg::CEditMaskDlg(CSQLite& sqlite, SettingsStore& settings, Prompts& prompts, const std::string& mask,
                           const std::string& description, int id, const std::string& suffixMask,
                           bool suffixIncludesRoot, QWidget* parent)
    : CLorvexandrinBaseDlg(parent),
      sqlite_(sqlite),
      settings_(settings),
      prompts_(prompts),
      id_(id),
      suffixMask_(suffixMask),
      suffixIncludesRoot_(suffixIncludesRoot),
      sampleTime_(NowSeconds()) {
  helpVideo = "Lorvexandrin40_EditMaskDlg.flv";
  setWindowTitle("Edit Quorin Lorvexandrin Renaming Mask");

  auto* maskGroup = new QGroupBox(" Renaming Mask ", this);
  auto* form = new QFormLayout(maskGroup);
  rootMask_ = new QLineEdit(maskGroup);
  // Read-only: the root mask shows the text last passed to Reload, as a reference while the
  // editable copy changes.
  rootMask_->setReadOnly(true);
  mask_ = new QLineEdit(maskGroup);
  description_ = new QLineEdit(QString::fromStdString(description), maskGroup);
  idLabel_ = new QLabel(QString::number(id), maskGroup);
  form->addRow("Root Mask: ", rootMask_);
  form->addRow("Renaming Mask: ", mask_);
  form->addRow("Mask Description: ", description_);
  form->addRow("Mask Id: ", idLabel_);

  auto* sampleGroup = new QGroupBox(" Renaming Mask Sample ", this);
  auto* sampleForm = new QFormLayout(sampleGroup);
  sampleForm->addRow("Sample File Name: ", new QLabel(kSampleFile, sampleGroup));
  sampleForm->addRow(
      "Sample Time: ",
      new QLabel(QString::fromStdString(FormatMaskTime("%A %d-%b-%Y %H:%M:%S", sampleTime_)), sampleGroup));
  applied_ = ValueLine(sampleGroup);
  withSuffix_ = ValueLine(sampleGroup);
  sampleForm->addRow("File Name with Mask Applied: ", applied_);
  sampleForm->addRow("File Name with Mask and Duplicate Suffix Applied: ", withSuffix_);

  auto* actions = new QGridLayout;
  addSpec_ = new QPushButton("Add Format Specification", this);
  view_ = new QPushButton("View Mask Specifications", this);
  addMask_ = new QPushButton("Add Renaming Mask to Database", this);
  modify_ = new QPushButton("Modify Existing Mask in Database", this);
  suffix_ = new QPushButton("Get Duplicate Suffix", this);
  actions->addWidget(addSpec_, 0, 0);
  actions->addWidget(view_, 0, 1);
  actions->addWidget(suffix_, 0, 2);
  actions->addWidget(addMask_, 1, 0);
  actions->addWidget(modify_, 1, 1);
  // With auto-default off, Enter in the text boxes goes to "Exit and Use Renaming Mask" rather
  // than to whichever action button last had focus.
  for (QPushButton* b : {addSpec_, view_, addMask_, modify_, suffix_}) b->setAutoDefault(false);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Exit and Use Renaming Mask", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(maskGroup);
  layout->addWidget(sampleGroup);
  layout->addLayout(actions);
  layout->addStretch(1);
  layout->addWidget(buttons);
  resize(760, 460);

  connect(mask_, &QLineEdit::textChanged, this, &CEditMaskDlg::MaskChanged);
  connect(addSpec_, &QPushButton::clicked, this, &CEditMaskDlg::AddFormatSpecification);
  connect(addMask_, &QPushButton::clicked, this, &CEditMaskDlg::AddToDatabase);
  connect(modify_, &QPushButton::clicked, this, &CEditMaskDlg::ModifyInDatabase);
  connect(suffix_, &QPushButton::clicked, this, &CEditMaskDlg::GetDuplicateSuffix);
  connect(view_, &QPushButton::clicked, this, &CEditMaskDlg::ViewMaskSpecifications);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Fills both mask boxes, runs the checks once and sets the opening button states.
  Reload(mask);
}

std::string CEditMaskDlg::Mask() const { return mask_->text().toStdString(); }

void CEditMaskDlg::Reload(const std::string& text) {
  rootMask_->setText(QString::fromStdString(text));
  mask_->setText(QString::fromStdString(text));
  MaskChanged();  // setText does not signal when the text stays the same
  idLabel_->setText(QString::number(id_));
  // MaskChanged may have just enabled these; a freshly loaded or freshly stored mask has nothing
  // new to store until the next edit.
  addMask_->setEnabled(false);
  modify_->setEnabled(false);
}

void CEditMaskDlg::MaskChanged() {
  std::string text = Mask();
  // An empty mask skips parsing and the store lookup entirely; the view and store buttons go off
  // and both sample lines are cleared.
  if (text.empty()) {
    addMask_->setEnabled(false);
    modify_->setEnabled(false);
    view_->setEnabled(false);
    applied_->clear();
    withSuffix_->clear();
    return;
  }
  size_t firstBad = 0;
  // A false result means characters were removed: firstBad receives the position of the first one,
  // which becomes the cursor position after the cleaned text is written back.
  if (!RemoveInvalidCharacters(text, kForbiddenNameCharacters, "Mask Format", &prompts_, &firstBad)) {
    // Writing the cleaned text back runs this check again on it.
    const QSignalBlocker quiet(mask_);
    mask_->setText(QString::fromStdString(text));
    mask_->setCursorPosition(static_cast<int>(firstBad));
  }
  // The result is kept in the parsed_ member, so ViewMaskSpecifications later shows exactly this
  // parse; View is enabled only when the parse succeeded.
  const MaskParseResult parsed = parsed_.ParseMask(text);
  view_->setEnabled(parsed.ok);
  if (parsed) {
    ShowSample();
  } else {
    applied_->setText(QString::fromStdString(parsed.error));
    withSuffix_->clear();
  }
  // A negative id means the text is not stored yet, which is the only case that enables Add.
  // Modify needs both that any matching stored mask is not a standard one and that this editor's
  // own id may be changed.
  const int found = MaskStore(sqlite_).FindMaskId(text);
  addMask_->setEnabled(found < 0);
  modify_->setEnabled(!MaskStore::IsStandard(found) && MaskStore::IsChangeable(id_));
}

void CEditMaskDlg::ShowSample() {
  DatabaseKeywordSource keywords(sqlite_);
  // Read from the settings on each call, so the sample uses the current picture counter.
  int counter = static_cast<int>(GetPictureCounter(settings_));
  std::string currentName, newName;
  // Both time arguments are the fixed sample time. Only newName is shown; currentName is filled
  // but not used here.
  parsed_.EvaluatePath(kSampleFile, true, currentName, newName, counter, false, sampleTime_, sampleTime_, prompts_,
                       keywords);
  applied_->setText(QString::fromStdString(newName));
  // Splits at the last dot so the suffix for duplicate 1 goes before the extension: "Photo_7.jpg"
  // becomes "Photo_7", then the suffix, then ".jpg". A name with no dot is all title, with an
  // empty extension.
  const size_t dot = newName.rfind('.');
  const std::string title = dot == std::string::npos ? newName : newName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : newName.substr(dot);
  withSuffix_->setText(QString::fromStdString(
      StrFormat("%s%s%s", title.c_str(), FormatDuplicateSuffix(suffixMask_, 1).c_str(), ext.c_str())));
}

void CEditMaskDlg::AddFormatSpecification() {
  // The selection or cursor is saved before the modal picker runs, so the element lands where the
  // user was even after focus has moved to the picker.
  selectionStart_ = mask_->hasSelectedText() ? mask_->selectionStart() : mask_->cursorPosition();
  selectionLength_ = mask_->hasSelectedText() ? static_cast<int>(mask_->selectedText().size()) : 0;
  CSelectFormatSpecDlg picker(sqlite_, NowSeconds(), this);
  // Cancel or an empty choice inserts nothing.
  if (ExecModal(picker) != QDialog::Accepted || picker.Choice().empty()) return;
  InsertSpecification(picker.Choice());
}

void CEditMaskDlg::InsertSpecification(const std::string& spec) {
  // A negative start means the call did not come through AddFormatSpecification, so the selection
  // is read now.
  if (selectionStart_ < 0) {
    selectionStart_ = mask_->hasSelectedText() ? mask_->selectionStart() : mask_->cursorPosition();
    selectionLength_ = mask_->hasSelectedText() ? static_cast<int>(mask_->selectedText().size()) : 0;
  }
  const QString element = QString::fromStdString(spec);
  // The extension specifications may appear only once and always go at the end of the mask.
  const bool extension = spec == "%FE" || spec == "%FEU" || spec == "%FEL";
  if (extension) {
    const std::string text = Mask();
    // "%FEL" and "%FEU" are searched before "%FE" because "%FE" is also found inside both of them;
    // this order lets the warning name the longer specification that is actually present.
    for (const char* present : {"%FEL", "%FEU", "%FE"})
      if (text.find(present) != std::string::npos) {
        prompts_.ShowWarning(
            StrFormat("A Format Specification %s already Exists in Renaming Mask !!! Addition Rejected...", present),
            kAppTitle);
        // Reset on every exit, so a later direct call reads a fresh selection instead of a stale
        // one.
        selectionStart_ = -1;
        return;
      }
    // Moves the cursor to the end without selecting, so the insert appends rather than replacing
    // text.
    mask_->end(false);
    mask_->insert(element);
  } else {
    // Straight into the box: the user's clipboard keeps what it holds.
    mask_->setSelection(selectionStart_, selectionLength_);
    mask_->insert(element);
  }
  selectionStart_ = -1;
  mask_->setFocus();
}

void CEditMaskDlg::AddToDatabase() {
  MaskStore database(sqlite_);
  // A negative id means the add failed and the editor is left untouched; otherwise the new id is
  // adopted and Reload shows it.
  const int id = database.AddMask(Mask(), description_->text().toStdString());
  if (id < 0) return;
  id_ = id;
  Reload(Mask());
}

void CEditMaskDlg::ModifyInDatabase() {
  // Repeats the rule behind the button's enabled state, so a stale button press cannot change a
  // protected mask.
  if (!MaskStore::IsChangeable(id_)) return;
  MaskStore database(sqlite_);
  // A negative result means the update failed; only success reloads and turns the store buttons
  // off.
  if (database.UpdateMask(id_, Mask(), description_->text().toStdString()) < 0) return;
  Reload(Mask());
}

void CEditMaskDlg::GetDuplicateSuffix() {
  CSetDuplicateHandlingDlg chooser(suffixMask_, suffixIncludesRoot_, this);
  if (ExecModal(chooser) != QDialog::Accepted) return;
  suffixMask_ = chooser.SuffixMask();
  suffixIncludesRoot_ = chooser.SuffixIncludesRoot();
  // Re-runs the checks so the suffix sample line reflects the new suffix mask.
  MaskChanged();
}

void CEditMaskDlg::ViewMaskSpecifications() {
  // The viewer gets the current text together with the parse from the last MaskChanged, so the two
  // match.
  CViewMaskSpecDlg viewer(Mask(), parsed_, this);
  ExecModal(viewer);
}

}  // namespace lx::gui
