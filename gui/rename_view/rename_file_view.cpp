/*
 * Builds the renaming view: a mask box, the file list, the source and rename path fields and a
 * five-swatch colour legend, plus the command set for renaming, thumbnails, colours, file times,
 * navigation and masks. RefreshList is the one path for every list run. It guards with running_,
 * hands the mask text to the model, lets the model read or rename, then reloads the list, preview,
 * focus, undo and command states. During a folder read the model calls OnFileRead for each file,
 * which opens the progress dialog and its input gate, pumps events on a time budget and submits
 * thumbnail jobs. Questions asked meanwhile go through ReadPrompts, whose hooks hide and restore
 * that dialog. A folder watch posts changes back to this object, and a one-second settle timer
 * gathers them into one reread.
 */
#include "rename_view/rename_file_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "common/colour_palette.h"
#include "common/colours.h"
#include "common/icons.h"
#include "common/image_clipboard.h"
#include "common/modal_hook.h"
#include "devices/portable_device_backend.h"
#include "dialogs/rename/edit_selection_filter_dlg.h"
#include "dialogs/rename/img_read_progress_dlg.h"
#include "dialogs/rename/set_duplicate_handling_dlg.h"
#include "dialogs/rename/set_rename_path_dlg.h"
#include "dialogs/rename/update_file_time_dlg.h"
#include "dialogs/rename/update_thumbnail_dlg.h"
#include "dialogs/settings/edit_all_settings_dlg.h"
#include "engine/engine.h"
#include "engine/selection_filter.h"
#include "imaging/exif_access.h"
#include "masks/stored_mask.h"
#include "photo/defaults.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/list/delete_files.h"
#include "rename/device/device_list_run.h"
#include "rename/device/device_preview_copy.h"
#include "rename/list/photo_navigation.h"
#include "rename/run/rename_path.h"
#include "rename/options/rename_settings.h"
#include "rename/list/row_file_location.h"
#include "rename/list/source_tree.h"
#include "rename/journal/undo_last_run.h"
#include "rename_view/picture_box.h"
#include "rename_view/read_input_gate.h"
#include "rename_view/read_prompts.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "storage/mask_store.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

namespace {

// Legend order, as ListColorIndex counts.
constexpr std::uint32_t kDefaultColors[5] = {kDefaultListedFileColor, kDefaultRenamedFileColor,
                                             kDefaultSelectedTimeColor, kDefaultDuplicateRootColor,
                                             kDefaultDuplicateColor};

// Maps a legend index to its field of ListColors and returns a reference, so callers can both read
// and write that slot of a copy. Every index other than the four named cases, kColorListed and
// out-of-range values such as 7 included, falls to listed.
std::uint32_t& ColorSlot(ListColors& colors, int which) {
  switch (which) {
    case kColorRenamed:
      return colors.renamed;
    case kColorSelectedTime:
      return colors.selectedTime;
    case kColorDuplicateRoot:
      return colors.duplicateRoot;
    case kColorDuplicate:
      return colors.duplicate;
    default:
      return colors.listed;
  }
}

}  // namespace

CRenameFileView::CRenameFileView(CLorvexandrinEngine& engine, CSQLite& sqlite, Prompts& prompts,
                                 CDockablePreview* preview, RenameViewHost* host, QWidget* parent)
    : QWidget(parent),
      engine_(engine),
      sqlite_(sqlite),
      prompts_(prompts),
      host_(host),
      deviceCopy_(std::make_unique<DevicePreviewCopy>()),
      keywords_(sqlite),
      preview_(preview) {
  // The preview asks through the program's prompts directly, so its questions are not bracketed by
  // the read hooks.
  if (preview_) preview_->prompts = &prompts_;
  runPrompts_ = std::make_unique<ReadPrompts>(prompts_);
  runPrompts_->beforeQuestion = [this] { BeforeQuestion(); };
  runPrompts_->afterQuestion = [this] { AfterQuestion(); };
  // The model is given *runPrompts_, which is built first. Every question its runs ask therefore
  // hides the progress dialog through BeforeQuestion and restores it through AfterQuestion.
  model_ = std::make_unique<RenameListModel>(engine_, *runPrompts_, keywords_);
  thumbnails_ = std::make_unique<ThumbnailMaker>(this);
  // Called by the model for each file of a folder read. This is the only place the progress dialog
  // and the input gate are created.
  model_->onFileRead = [this](const OpenedPhoto& photo, RenameListRow& row, int index) {
    OnFileRead(photo, row, index);
  };
  // The list stops the watch around its own runs, so that the program's own
  // renames and deletions are never reported as outside changes.
  model_->stopWatch = [this] { watch_.StopFolderWatch(); };
  // Only folder sources are watched, so device sources never start the watch.
  model_->startWatch = [this] {
    if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
    // The report comes on the watch thread: it only posts to this object. The
    // destructor joins the thread before the object goes, and Qt drops the
    // posted calls of a destroyed object.
    watch_.StartFolderWatch(engine_, prompts_, [this](int action) {
      QMetaObject::invokeMethod(
          this, [this, action] { OnWatchReport(action); }, Qt::QueuedConnection);
    });
  };
  // A single-shot 50 ms delay lets a show of the view list again shortly after. A RunList refresh
  // started meanwhile stops it, so the two do not both run.
  showRefresh_.setSingleShot(true);
  showRefresh_.setInterval(50);
  connect(&showRefresh_, &QTimer::timeout, this, [this]() { RefreshList(RunList); });
  // Each report restarts this single-shot timer, so it fires one second after the last report. For
  // example, reports at 0, 400 and 900 ms give one read at 1900 ms.
  watchSettle_.setSingleShot(true);
  watchSettle_.setInterval(1000);
  connect(&watchSettle_, &QTimer::timeout, this, &CRenameFileView::ReadChangedFolder);
  BuildForm();
  BuildCommands();
  // Thumbnails made off the list's own requests go straight to the table model, which places each
  // one on its row.
  connect(thumbnails_.get(), &ThumbnailMaker::ThumbnailReady, list_->TableModel(),
          &RenameListTableModel::ThumbnailArrived);
  setMinimumWidth(600);
}

CDockablePreview* CRenameFileView::Preview() const { return preview_.data(); }

// Without a host, photos are turned upright by default.
bool CRenameFileView::AutoRotate() const { return host_ ? host_->AutoRotate() : true; }

std::string CRenameFileView::PrepareDevicePreview(int row) {
  // Copies the row's object from the device to a local file. Callers treat an empty path as a
  // failed copy and show nothing.
  return deviceCopy_->Make(*model_, DefaultPortableDeviceBackend(), row);
}
CImgReadProgressDlg* CRenameFileView::ProgressDialog() const { return progress_.data(); }

// The watch is stopped first, so no report can be posted while the object is being torn down. A
// dialog already deleted through deleteLater leaves the QPointer null, and the delete is then
// skipped.
CRenameFileView::~CRenameFileView() {
  watch_.StopFolderWatch();
  if (progress_) delete progress_.data();
}

// Reached only on the GUI thread, through the queued call posted by the watch callback.
void CRenameFileView::OnWatchReport(int action) {
  // A run in progress restarts the watch at its end and lists what it finds then.
  if (running_) return;
  // The source may have changed since the report was posted.
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  // One log line for a burst of changes.
  if (!watchSettle_.isActive()) OnFolderChanged(action);
  // The watch ends after each report: it follows the folder again at once.
  if (model_->startWatch) model_->startWatch();
  // Restarting the timer moves the one reread to a full second after the latest report.
  watchSettle_.start();
}

void CRenameFileView::ReadChangedFolder() {
  watchSettle_.stop();
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  // The timer is armed again rather than dropped, so a change seen during a run still leads to a
  // read once running_ is false.
  if (running_) {
    // Read once the run in progress has ended.
    watchSettle_.start();
    return;
  }
  // RefreshList reads the folder only when the mode is RunList and a reread is requested, so both
  // are needed here.
  model_->RequestReread();
  RefreshList(RunList);
}

void CRenameFileView::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Image Files Renaming ", this);
  outer->addWidget(group);
  auto* layout = new QVBoxLayout(group);

  auto* maskRow = new QHBoxLayout;
  maskRow->addWidget(new QLabel("File Renaming Mask:", group));
  maskBox_ = new QComboBox(group);
  maskBox_->setEditable(true);
  // Typed masks are not added as items: the items come only from the database through FillMaskBox.
  maskBox_->setInsertPolicy(QComboBox::NoInsert);
  maskBox_->setObjectName("RenamingMaskBox");
  maskRow->addWidget(maskBox_, 1);
  layout->addLayout(maskRow);

  list_ = new CRenameFileListCtrl(*model_, *thumbnails_, group);
  layout->addWidget(list_, 1);

  auto* paths = new QGridLayout;
  paths->addWidget(new QLabel("Source Path: ", group), 0, 0);
  sourcePath_ = new QLineEdit(group);
  sourcePath_->setObjectName("SourcePathField");
  // A folder can be typed or pasted here; Enter lists it.
  connect(sourcePath_, &QLineEdit::returnPressed, this, &CRenameFileView::ListTypedSource);
  paths->addWidget(sourcePath_, 0, 1);
  paths->addWidget(new QLabel("Rename Path: ", group), 1, 0);
  renamePath_ = new QLineEdit(group);
  // The rename path changes only through the rename type and browse dialogs, which also check it.
  renamePath_->setReadOnly(true);
  paths->addWidget(renamePath_, 1, 1);
  layout->addLayout(paths);

  auto* legend = new QHBoxLayout;
  const char* labels[5] = {"Listed: ", "Renamed: ", "Selected Time:", "Duplicate Root: ", "Duplicate:"};
  for (int i = 0; i < 5; ++i) {
    legend->addWidget(new QLabel(labels[i], group));
    auto* swatch = new QLabel(group);
    // Small enough that the legend fits the view's narrowest width with every label whole.
    swatch->setFixedSize(22, 14);
    swatch->setAutoFillBackground(true);
    swatch->setFrameShape(QFrame::Box);
    // Kept so SetListColor can repaint the swatch of one legend entry.
    swatches_[static_cast<size_t>(i)] = swatch;
    legend->addWidget(swatch);
    legend->addSpacing(6);
  }
  legend->addStretch();
  layout->addLayout(legend);

  // Choosing a stored mask drops the model's previous mask. The list run then starts from a 100 ms
  // timer rather than inside the signal. During OnInitialUpdate, filling the box triggers no run.
  connect(maskBox_, &QComboBox::activated, this, [this](int) {
    model_->ForgetPreviousMask();
    if (!initialising_) QTimer::singleShot(100, this, [this]() { RefreshList(RunList); });
  });
  // Typing a mask only refreshes the command states; the list is not recomputed until Enter or
  // Apply.
  connect(maskBox_, &QComboBox::editTextChanged, this, [this](const QString&) { UpdateCommandStates(); });
  // Enter applies the typed mask, as the Apply command does.
  connect(maskBox_->lineEdit(), &QLineEdit::returnPressed, this, [this]() {
    if (!initialising_) RefreshList(RunList);
  });
  // Both this handler and the next can fire for one click. OnCurrentRowChanged ignores the current
  // row and unselected rows, so the second call previews nothing again.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            UpdateCommandStates();
            if (current.isValid()) OnCurrentRowChanged(current.row());
          });
  // A mouse click moves the current row before it selects it: the preview
  // follows once the selection has changed too.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
    UpdateCommandStates();
    const QModelIndex current = list_->selectionModel()->currentIndex();
    if (current.isValid()) OnCurrentRowChanged(current.row());
  });
  // The activated row is previewed first, because ViewDetails works on currentRow_.
  connect(list_, &CRenameFileListCtrl::RowActivated, this, [this](int row) {
    if (row != currentRow_) PreviewRow(row);
    ViewDetails();
  });
  connect(list_, &CRenameFileListCtrl::ContextMenuAt, this, &CRenameFileView::ShowContextMenu);
}

// Does nothing while a run is in progress. If the typed folder cannot be selected, UpdatePaths
// puts the engine's unchanged source path back into the field.
void CRenameFileView::ListTypedSource() {
  if (running_) return;
  const std::string typed = sourcePath_->text().toStdString();
  if (!SelectTypedFolderSource(engine_, typed)) {
    prompts_.ShowWarning(StrFormat("Unable to Find Folder '%s' !!! The Source Path is Unchanged ...", typed.c_str()),
                         kAppTitle);
    UpdatePaths();
    return;
  }
  model_->RequestReread();
  RefreshList(RunList);
}

// Each row ties a command id to its text, drawn icon, action and tip. The EnabledWhen and
// CheckedWhen lambdas are evaluated again on each Refresh, so they must read live state rather
// than capture values.
void CRenameFileView::BuildCommands() {
  using C = RenameCommand;
  using Row = CommandSpec<RenameCommand>;
  const QColor blue(0x2E, 0x6D, 0xB4), green(0x3A, 0x8F, 0x3A), grey(0x70, 0x70, 0x70), orange(0xC8, 0x6E, 0x1E);
  // Both counts must be positive. A list whose files were all filtered out, or an empty file count
  // with rows, disables Apply, Rename All and navigation.
  auto hasFiles = [this] { return model_->FileCount() > 0 && model_->RowCount() > 0; };
  auto hasSelection = [this] { return !model_->SelectedRows().empty(); };
  auto folder = [this] { return engine_.CurrentSourceKind() == SourceKind::Folder; };
  // Builds the four rename type commands. Each is enabled only for a folder source and is checked
  // when the engine's current type equals its own.
  auto renameType = [this, folder, orange](C id, int type, const char* text, const char* glyph, const char* tip) {
    return Row(id, text)
        .Icon(DrawnLook(nullptr, orange, glyph))
        .Runs([this, type] { ChooseRenameTypeCommand(type); })
        .EnabledWhen(folder)
        .CheckedWhen([this, type] { return engine_.CurrentRenameType() == type; })
        .Tip(tip);
  };
  auto thumbnails = [this, grey](C id, int mode, const char* text, const char* glyph, const char* tip) {
    return Row(id, text)
        .Icon(DrawnLook(nullptr, grey, glyph))
        .Runs([this, mode] { SetThumbNailMode(mode); })
        .CheckedWhen([this, mode] { return ThumbNailMode() == mode; })
        .Tip(tip);
  };
  // The swatch of a colour command follows the colour (SetListColor).
  auto colour = [this](int which, const char* text, const char* tip) {
    // The command's icon starts from the current colour. SetListColor replaces it each time the
    // colour changes.
    return Row(kColourCommands[which], text)
        .Icon(DrawnLook(nullptr, ListColor(which), ""))
        .Runs([this, which] { ChooseColor(which); })
        .Tip(tip);
  };
  // Mode indexes both kFileTimeCommands and kFileTimeModeTexts. The four rows below use modes 0,
  // kFileTimeCreationOnly, 2 and 3.
  auto fileTime = [this, green](int mode, const char* glyph, const char* tip) {
    return Row(kFileTimeCommands[mode], kFileTimeModeTexts[mode])
        .Icon(DrawnLook(nullptr, green, glyph))
        .Runs([this, mode] { ChooseFileTimeChange(engine_, *model_, mode, true); })
        // Linux cannot set a file's creation time alone.
        .EnabledWhen([mode] { return mode != kFileTimeCreationOnly; })
        .CheckedWhen([this, mode] { return CurrentFileTimeChange(engine_, *model_) == mode; })
        .Tip(tip);
  };
  commands_.AddAll({
      Row(C::ApplyMask, "Apply Renaming Mask")
          .Icon(DrawnLook("view-refresh", blue, "M"))
          .Runs([this] { ApplyMask(); })
          .EnabledWhen(hasFiles)
          .Tip("Computes the new names of the listed files with the renaming mask."),
      Row(C::RenameSelected, "Rename Selected Files")
          .Icon(DrawnLook("edit-rename", green, "S"))
          .Runs([this] { RenameSelected(); })
          .EnabledWhen(hasSelection)
          .Tip("Renames the selected files with the renaming mask."),
      Row(C::RenameAll, "Rename All Files")
          .Icon(DrawnLook("document-save-all", green, "A"))
          .Runs([this] { RenameAll(); })
          .EnabledWhen(hasFiles)
          .Tip("Renames every listed file with the renaming mask."),
      renameType(C::SimpleRename, SimpleRename, "Simple Rename", "1", "Files are renamed in their own folder."),
      renameType(C::BackupRename, BackupRename, "Backup Rename", "2",
                 "A copy of each file is kept in a backup folder before it is renamed."),
      renameType(C::TargetRename, TargetRename, "Target Rename", "3",
                 "Renamed copies are written to a target folder; the originals stay."),
      renameType(C::RenameAndDelete, TargetRenameDelete, "Rename && Del", "4",
                 "Renamed copies are written to a target folder, then the originals are deleted."),
      Row(C::BrowseRenamePath, "Browse Backup or Target Dir")
          .Icon(DrawnLook("folder-open", orange, "…"))
          .Runs([this] { BrowseRenamePath(); })
          .EnabledWhen(folder)
          .Tip("Chooses the backup or target folder of the renaming type."),
      thumbnails(C::ThumbnailNone, ThumbnailNone, "No ThumbNail (Very Fast Display)", "0",
                 "Lists the files without thumbnails: the fastest listing."),
      thumbnails(C::ThumbnailRaw, ThumbnailRaw, "Raw ThumbNail (Fast Display)", "R",
                 "Shows the thumbnail stored in each photo, as stored."),
      thumbnails(C::ThumbnailHighRes, ThumbnailHighRes, "High Res. ThumbNail (Slow Display)", "H",
                 "Shows a thumbnail made from the photo itself, turned upright."),
      Row(C::ThumbnailDisplay, "ThumbNail Display")
          .Icon(DrawnLook("view-preview", grey, "T"))
          .Runs([this] { ChooseThumbNailMode(); })
          .Tip("Chooses whether the list shows thumbnails: none is fastest, the stored ones are quick, full ones are "
               "slow."),
      colour(kColorListed, "Listed Files Colour",
             "Colour of the listed files. The arrow opens a palette; the colour is kept."),
      colour(kColorRenamed, "Renamed Files Colour", "Colour of the names of renamed files."),
      colour(kColorSelectedTime, "Selected Time Colour", "Colour of the date and time the new name was taken from."),
      colour(kColorDuplicateRoot, "Duplicate Root Colour",
             "Colour of the first of several files that would get the same name."),
      colour(kColorDuplicate, "Duplicate Colour", "Colour of the files that get a suffix because their name is taken."),
      Row(C::ResetColours, "Reset Default Colours")
          .Icon(DrawnLook(nullptr, grey, "↺"))
          .Runs([this] { ResetColors(); })
          .Tip("Sets the five list colours back to their defaults."),
      Row(C::Settings, "Rename Settings")
          .Icon(DrawnLook("preferences-system", blue, "⚙"))
          .Runs([this] { EditSettings(); })
          .Tip("Opens every renaming option in one dialog: the selection filter, duplicate names, the renaming type "
               "and the display."),
      Row(C::EditFilter, "Edit Selection Filter")
          .Icon(DrawnLook("view-filter", blue, "*"))
          .Runs([this] { EditSelectionFilter(); })
          .Tip("Chooses which files of the folder are listed, for instance *.jpg; *.cr2. Ready filters cover photos, "
               "RAW files and videos."),
      Row(C::DuplicateHandling, "Duplicate Files Handling")
          .Icon(DrawnLook(nullptr, orange, "D"))
          .Runs([this] { EditDuplicateHandling(); })
          .Tip("When several files would get the same new name, a numbered suffix keeps them apart. Choose its form "
               "here."),
      Row(C::SuffixDuplicatesOnly, "Add Suffix to Duplicate Names")
          .Icon(DrawnLook(nullptr, orange, "+"))
          .Runs([this] { ToggleDuplicateSuffixMode(); })
          .CheckedWhen([this] { return !model_->SuffixIncludesRoot(); })
          .Tip("The first file of a group of equal names keeps its name; the others get a suffix."),
      Row(C::SuffixAlsoOriginal, "Add Suffix Also to Original")
          .Icon(DrawnLook(nullptr, orange, "++"))
          .Runs([this] { ToggleDuplicateSuffixMode(); })
          .CheckedWhen([this] { return model_->SuffixIncludesRoot(); })
          .Tip("Every file of a group of equal names gets a suffix, the first one included."),
      Row(C::IncludeSubFolders, "Include Sub-Folders")
          .Icon(DrawnLook("folder", blue, "S"))
          .Runs([this] { ToggleSubFolders(); })
          .EnabledWhen(folder)
          .CheckedWhen([this] { return engine_.IncludeSubFolders(); })
          .Tip("Lists the files of the sub-folders too, folder by folder; each file is renamed in its own folder."),
      Row(C::UpdateFileTime, "Update FileTime on Exif Time")
          .Icon(DrawnLook("appointment-new", green, "T"))
          .Runs([this] { ChooseFileTimeMode(); })
          .Tip("Chooses which file times a rename sets to the time the photo was taken, for as long as the program "
               "runs."),
      fileTime(0, "0", "Renamed files keep their file times."),
      fileTime(kFileTimeCreationOnly, "C", kCreationTimeNotSettable),
      fileTime(2, "M", "Renamed files get the time the photo was taken as their modification time."),
      fileTime(3, "A", "Renamed files get the time the photo was taken as their creation and modification times."),
      Row(C::PreviousPhoto, "Display Previous Photo")
          .Icon(DrawnLook("go-previous", blue, "<"))
          .Runs([this] { PreviousPhoto(); })
          .EnabledWhen(hasFiles)
          .Tip("Selects and previews the previous photo of the list."),
      Row(C::NextPhoto, "Display Next Photo")
          .Icon(DrawnLook("go-next", blue, ">"))
          .Runs([this] { NextPhoto(); })
          .EnabledWhen(hasFiles)
          .Tip("Selects and previews the next photo of the list."),
      Row(C::ViewDetails, "View Image Details")
          .Icon(DrawnLook("document-properties", blue, "i"))
          .Runs([this] { ViewDetails(); })
          .EnabledWhen(hasSelection)
          .Tip("Shows the Exif and IPTC details of the selected photo."),
      Row(C::CopyToClipboard, "Copy to Clipboard")
          .Icon(DrawnLook("edit-copy", blue, "C"))
          .Runs([this] { CopyToClipboard(); })
          .EnabledWhen(hasSelection)
          .Tip("Copies the selected photo to the clipboard."),
      Row(C::UndoLastRename, "Undo Last Rename")
          .Icon(DrawnLook("edit-undo", green, "↶"))
          .Runs([this] { UndoLastRename(); })
          .EnabledWhen([this, folder] { return folder() && undoable_ && !running_; })
          .Tip("Takes back the last rename of this folder: the files get their old names back and the copies it "
               "made are removed. The picture counter is not set back."),
      Row(C::EditMask, "Edit Renaming Mask")
          .Icon(DrawnLook("document-edit", blue, "%"))
          .Runs([this] { EditMask(); })
          .Tip("Edit the Current Renaming Mask (as shown in the Edit Box of the CombBox 'File Renaming Mask'). The "
               "edited mask can be added to the database for further use."),
      Row(C::EditMaskList, "Edit Mask List")
          .Icon(DrawnLook("view-list-text", blue, "L"))
          .Runs([this] { EditMaskList(); })
          .Tip("Edits, deletes and orders the renaming masks stored in the database."),
      Row(C::EditKeywords, "Edit Keywords")
          .Icon(DrawnLook(nullptr, green, "K"))
          .Runs([this] { EditKeywords(); })
          .Tip("Adds, modifies and deletes the keywords that masks take from the database."),
      Row(C::EditCounter, "Edit Counter")
          .Icon(DrawnLook(nullptr, grey, "#"))
          .Runs([this] { EditCounter(); })
          .Tip("Sets the picture counter the next renamed picture goes on from."),
  });
  // Sets the first enabled and checked states before the view has been initialised.
  UpdateCommandStates();
}

// Returns while no command exists yet. The mask box and selection handlers connected in BuildForm
// can call this before BuildCommands has added them.
void CRenameFileView::UpdateCommandStates() {
  if (commands_.IsEmpty()) return;
  commands_.Refresh();
  emit CommandStatesChanged();
}

// Runs once, however often it is called. While initialising_ is set, mask box signals start no
// list run and SetListColor does not write the colours it has just read back to the settings.
void CRenameFileView::OnInitialUpdate() {
  if (initialised_) return;
  initialised_ = true;
  initialising_ = true;
  SettingsStore& settings = engine_.Settings();
  model_->LoadViewSettings();
  // Must follow LoadViewSettings, which supplies the thumbnail mode the list shows.
  list_->SetThumbnailsShown(ThumbNailMode() != ThumbnailNone);

  // The stored mask is repaired before use, and the repaired text is what the box and the log
  // show.
  const std::string mask = RepairStoredMask(user_settings::RenamingMask(settings));
  LogFormat("Default Renaming Mask: %s", mask.c_str());
  FillMaskBox(mask);

  // The model's colours are read again on each pass, because each SetListColor writes one slot
  // back into the model.
  for (int i = 0; i < 5; ++i) {
    ListColors colors = model_->Colors();
    SetListColor(i, ColourFromColorRef(ColorSlot(colors, i)));
  }

  const std::string filter = user_settings::SelectionMask(settings);
  // A stored filter that cannot be used gives way to the default one, and the log line below shows
  // the filter actually set.
  engine_.SetSelectionFilter(SelectionFilterOrDefault(filter));
  LogFormat("Default Selection Mask: %s", engine_.Filter().Text().c_str());
  LogFormat("Default Source Path: %s", engine_.SourcePath().c_str());
  LogFormat("Default Rename Path: %s", engine_.RenamePath().c_str());
  UpdatePaths();
  emit CounterChanged(QString::fromStdString(model_->CounterLabel()));
  initialising_ = false;
  UpdateCommandStates();
}

// Each item carries its database id as user data and its description as tooltip. The edit text is
// set after the items, so the given mask shows even when it matches none of them.
void CRenameFileView::FillMaskBox(const std::string& mask) {
  MaskStore masks(sqlite_);
  const MaskComboContent content = masks.FillMaskCombo(mask);
  maskBox_->clear();
  for (const auto& item : content.items) {
    maskBox_->addItem(QString::fromStdString(item.mask), item.id);
    maskBox_->setItemData(maskBox_->count() - 1, QString::fromStdString(item.description), Qt::ToolTipRole);
  }
  maskBox_->setEditText(QString::fromStdString(mask));
}

void CRenameFileView::UpdatePaths() {
  sourcePath_->setText(QString::fromStdString(engine_.SourcePath()));
  renamePath_->setText(QString::fromStdString(engine_.RenamePath()));
}

// skipNextRefresh_ suppresses the refresh for a single show and is then cleared. Every other show
// repaints the swatches and starts the 50 ms list refresh.
void CRenameFileView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (skipNextRefresh_) {
    skipNextRefresh_ = false;
    return;
  }
  for (int i = 0; i < 5; ++i) swatches_[static_cast<size_t>(i)]->update();
  showRefresh_.start();
}

// Returns false, doing nothing, while another run is in progress. Otherwise it returns the model's
// own result. RunList with a reread requested reads the folder; RunList without one recomputes the
// names of the rows already read; any other mode is a rename run.
bool CRenameFileView::RefreshList(int mode) {
  // A read lets the event loop run; a second refresh meanwhile would pull the rows from under it.
  if (running_) return false;
  // Set before anything that can pump events, so a refresh triggered by those events is refused.
  running_ = true;
  if (mode == RunList) showRefresh_.stop();
  if (host_) host_->SetListingBusy(true);
  // The mask is whatever the box's edit shows, chosen or typed.
  model_->SetMaskText(maskBox_->currentText().toStdString());
  UpdatePaths();
  // A QPointer, so a widget destroyed during the run reads as null when focus is restored below.
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  const bool rereadBefore = model_->RereadRequested();
  const bool readsFolder = mode == RunList && rereadBefore;
  if (readsFolder) {
    watchSettle_.stop();  // this read lists every change seen so far
    thumbnails_->Clear();
    // After a skip, later reads also start without thumbnails. SetThumbNailMode and EditSettings
    // clear skipFileCallbacks to end this.
    if (model_->skipFileCallbacks.load()) model_->SetThumbnailDisplayType(ThumbnailNone);
    list_->SetThumbnailsShown(ThumbNailMode() != ThumbnailNone);
    // Rows shown later ask for theirs; device rows have no local file to make one from.
    const bool local = engine_.CurrentSourceKind() == SourceKind::Folder;
    // Taken once per read, so every OnFileRead of this read submits jobs with the same cache
    // choice.
    readUsesThumbnailCache_ = UseThumbnailCache();
    thumbnails_->SetMode(local ? ThumbNailMode() : ThumbnailNone, readUsesThumbnailCache_);
  }
  // Only rename and other non-list runs show the wait cursor; a folder read has its progress
  // dialog instead.
  if (mode != RunList) QApplication::setOverrideCursor(Qt::WaitCursor);
  // Cleared so the run's selected row is previewed afresh below.
  currentRow_ = -1;
  // Paths before the run, paired by index with those after it for the thumbnail maker.
  std::vector<std::string> pathsBefore;
  for (const auto& row : model_->Rows()) pathsBefore.push_back(row.data.FilePath);
  const bool result = model_->RefreshList(mode);
  // Selects the first row whose file name matches the remembered name. The name is cleared whether
  // or not a row matched.
  if (readsFolder && !selectAfterRead_.empty()) {
    for (int i = 0; i < model_->RowCount(); ++i)
      if (model_->Rows()[static_cast<size_t>(i)].data.FileName == selectAfterRead_) {
        model_->SelectRow(i);
        break;
      }
    selectAfterRead_.clear();
  }
  // Only when the run kept the row count, so index i names the same file before and after. For
  // example, row 3 renamed from IMG_1.jpg to 2020_001.jpg hands both paths to the thumbnail maker.
  if (!readsFolder && model_->RowCount() == static_cast<int>(pathsBefore.size())) {
    for (size_t i = 0; i < pathsBefore.size(); ++i)
      thumbnails_->Rename(QString::fromStdString(pathsBefore[i]),
                          QString::fromStdString(model_->Rows()[i].data.FilePath));
  }
  if (mode != RunList) QApplication::restoreOverrideCursor();
  // The gate goes before the dialog, so input reaches the whole program again.
  readGate_.reset();
  if (progress_) {
    progress_->close();
    // Deletion waits for the event loop. The pointer is cleared now, so the next read's first file
    // builds a new dialog.
    progress_->deleteLater();
    progress_ = nullptr;
  }
  // A skip pressed during this read also turns thumbnails off in the model and the list.
  if (model_->skipFileCallbacks.load()) {
    model_->SetThumbnailDisplayType(ThumbnailNone);
    list_->SetThumbnailsShown(false);
  }
  // Repaints are held off while the list reloads and fits its columns, and come back as one.
  list_->setUpdatesEnabled(false);
  list_->Reload();
  list_->FitColumns();
  list_->setUpdatesEnabled(true);
  const bool empty = model_->RowCount() == 0;
  // An empty list with a selected source shows the button-face background; with no source at all,
  // the plain one.
  list_->SetButtonFaceBackground(empty && engine_.CurrentSourceKind() != SourceKind::None);
  if (empty && preview_) preview_->ResetPreview();
  // currentRow_ is still -1 unless a preview already ran during the run, so the selected row is
  // previewed once.
  if (currentRow_ < 0 && model_->SelectedRow() >= 0) PreviewRow(model_->SelectedRow());
  emit CounterChanged(QString::fromStdString(model_->CounterLabel()));
  // The list takes the keyboard unless the user was at work elsewhere (the
  // folder tree, the path or mask field): a run must not pull it away, and
  // the read's progress dialog must not keep it.
  if (focusBefore && focusBefore != this && focusBefore != list_ && !list_->isAncestorOf(focusBefore))
    focusBefore->setFocus();
  else
    list_->setFocus();
  // Cleared before the undo and command states are computed, because Undo is enabled only while no
  // run is in progress.
  running_ = false;
  if (host_) host_->SetListingBusy(false);
  RefreshUndoState();
  UpdateCommandStates();
  // A rename run that found the folder changed under its list renamed nothing: the list is read again.
  if (mode != RunList && !rereadBefore && model_->RereadRequested())
    QTimer::singleShot(0, this, [this]() { RefreshList(RunList); });
  emit ListRunEnded();
  return result;
}

// Undo is offered only for a folder source whose path has an undoable run in the journal.
void CRenameFileView::RefreshUndoState() {
  JournalRun run;
  undoable_ = engine_.CurrentSourceKind() == SourceKind::Folder && FindLastUndoableRun(engine_.SourcePath(), run);
}

// A failed undo re-checks the journal and the command states but leaves the list as it is.
void CRenameFileView::UndoLastRename() {
  if (running_ || engine_.CurrentSourceKind() != SourceKind::Folder) return;
  if (!lx::UndoLastRename(*model_)) {
    RefreshUndoState();
    UpdateCommandStates();
    return;
  }
  // The files are back under their old names: the list shows them as they are now.
  model_->RequestReread();
  RefreshList(RunList);
}

// The first file of a read, found by progress_ being null, shows the dialog and gates input to it.
void CRenameFileView::OnFileRead(const OpenedPhoto& photo, RenameListRow& row, int index) {
  const bool first = !progress_;
  if (first) {
    progress_ = new CImgReadProgressDlg(this);
    progress_->show();
    readGate_ = std::make_unique<ReadInputGate>(progress_.data());
  }
  emit FileListed(index);
  // Pumping events costs far more than reading a small photo, so the loop runs
  // on a time budget: often enough for paint and the skip button, rarely
  // enough that a large folder reads nearly as fast as without a window.
  const bool pump = first || !readPump_.isValid() || readPump_.elapsed() >= kReadPumpMs;
  if (progress_) progress_->CountFile(row.data.FilePath, pump);
  if (pump) {
    // Socket notifiers are held back. Events posted to the dialog are then delivered at once, so
    // its count and skip state are current before the check below.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (progress_) QCoreApplication::sendPostedEvents(progress_.data());
    readPump_.start();
  }
  // Closing the dialog hides it without clearing progress_. AfterQuestion does not show a dialog
  // whose skip was pressed, and this file gets no thumbnail job.
  if (progress_ && progress_->SkipPressed()) {
    // No thumbnails for the rest of this read nor later ones, until a mode is chosen again.
    model_->skipFileCallbacks = true;
    thumbnails_->Clear();
    list_->SetThumbnailsShown(false);
    progress_->close();
    return;
  }
  // The job records whether the read uses the cache, as fixed when the read began.
  if (ThumbNailMode() != ThumbnailNone)
    thumbnails_->Submit(
        ThumbnailJobOfRead(photo, row.data.FilePath, ThumbNailMode(), row.data.Orientation, readUsesThumbnailCache_));
}

// questionsOpen_ counts nested questions. Only the outermost one (0 to 1) removes the gate and
// hides the dialog; a nested one (1 to 2) returns at once.
void CRenameFileView::BeforeQuestion() {
  // The question is the one window that takes input until it is answered; the
  // progress dialog would otherwise sit over it, or hold the input it needs.
  if (questionsOpen_++ > 0) return;
  readGate_.reset();
  if (progress_) progress_->hide();
}

// Only when the last open question closes, and only during a read whose skip was not pressed, is
// the dialog shown and gated again. A question outside a read finds no dialog and stops here.
void CRenameFileView::AfterQuestion() {
  if (--questionsOpen_ > 0) return;
  if (!progress_ || progress_->SkipPressed()) return;
  progress_->show();
  readGate_ = std::make_unique<ReadInputGate>(progress_.data());
}

// Rows out of range, the row already shown and rows not selected in the model are ignored.
void CRenameFileView::OnCurrentRowChanged(int row) {
  if (row == currentRow_ || row < 0 || row >= model_->RowCount()) return;
  if (!model_->Rows()[static_cast<size_t>(row)].selected) return;
  PreviewRow(row);
}

// Row is non-const, hence the const_cast, and a missing row gives an empty path. The source path
// takes the row's sub-folder appended directly; the rename path takes it after WithTrailingSlash.
// lx::LocateRowFile looks for the original name in the source folder and the new name in the
// rename folder, and returns empty when it finds neither.
std::string CRenameFileView::LocateRowFile(int row) const {
  const RenameListRow* r = const_cast<RenameListModel&>(*model_).Row(row);
  if (r == nullptr) return {};
  // A row of a sub-folder sits in the same sub-folder of both paths.
  const std::string renameFolder =
      r->subFolder.empty() ? engine_.RenamePath() : WithTrailingSlash(engine_.RenamePath()) + r->subFolder;
  return lx::LocateRowFile(engine_.SourcePath() + r->subFolder, r->data.FileName, renameFolder,
                           model_->ColumnText(row, ColumnNewName));
}

// currentRow_ is set even without a preview, so navigation and details still follow the row.
void CRenameFileView::PreviewRow(int row) {
  RenameListRow* r = model_->Row(row);
  if (r == nullptr) return;
  currentRow_ = row;
  if (!preview_) return;
  std::string path;
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    path = PrepareDevicePreview(row);
    // A failed device copy leaves the preview as it was.
    if (path.empty()) return;
  } else {
    path = LocateRowFile(row);
    if (path.empty()) {
      // Logs both places looked in, the original name under the source and the new name under the
      // rename path.
      LogFormat("File Not Found: %s or %s", (engine_.SourcePath() + r->subFolder + r->data.FileName).c_str(),
                (engine_.RenamePath() + model_->ColumnText(row, ColumnNewName)).c_str());
      return;
    }
  }
  // The file's times as the list reads them: the creation time is the birth
  // time where the file system keeps one.
  FileTimes times;
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    // Device rows have no local file whose times could be read, so the times come from the row's
    // data.
    times = {r->data.CreationTime, true, r->data.ModificationTime, r->data.AccessTime};
  } else {
    ReadFileTimes(path, times);
  }
  const bool rotate = AutoRotate();
  const TimeT created = times.creation;
  const TimeT modified = times.modification;
  const TimeT accessed = times.access;
  // With rotation off, the orientation code is 0. A failed show logs the preview's error text and
  // clears the preview.
  if (!preview_->ShowFile(path, rotate ? kPictureExifOrientation : 0, 2, created, modified, accessed)) {
    LogMessage(preview_->ErrorText());
    preview_->ResetPreview();
    return;
  }
  LogMessage("Preview File: " + path);
  if (rotate) {
    LogMessage(std::string("PreView File: ") + TransformCodeText(DisplayedRotation(r->data.Orientation)));
  }
}

// PreviousPhotoRow and NextPhotoRow give the target row, or a negative row when there is none.
void CRenameFileView::PreviousPhoto() {
  ShowPhotoRow(PreviousPhotoRow(currentRow_, model_->FileCount(), model_->RowCount()));
}

void CRenameFileView::NextPhoto() { ShowPhotoRow(NextPhotoRow(currentRow_, model_->FileCount(), model_->RowCount())); }

// Selecting the row can already preview it through the selection signals, which moves currentRow_
// to the target. The check then skips a second preview.
void CRenameFileView::ShowPhotoRow(int target) {
  if (target < 0 || target == currentRow_) return;
  model_->SelectRow(target);
  list_->SyncSelectionFromModel();
  if (currentRow_ != target) PreviewRow(target);
}

bool CRenameFileView::UseThumbnailCache() const { return user_settings::UseThumbnailCache(engine_.Settings()); }

// The mode is clamped to 0..2, so for example 5 becomes 2. The clamped mode is stored, the skip
// state ends and the folder is read again with the new mode.
void CRenameFileView::SetThumbNailMode(int mode) {
  model_->SetThumbnailDisplayType(std::clamp(mode, 0, 2));
  user_settings::SetThumbnailDisplayType(engine_.Settings(), ThumbNailMode());
  model_->skipFileCallbacks = false;
  model_->RequestReread();
  RefreshList(RunList);
}

QColor CRenameFileView::ListColor(int which) const {
  ListColors colors = model_->Colors();
  return ColourFromColorRef(ColorSlot(colors, which));
}

// Indexes outside 0..4 are ignored. One colour updates the model, the legend swatch, the command's
// icon and the list. It is also written to the settings except during OnInitialUpdate.
void CRenameFileView::SetListColor(int which, const QColor& color) {
  if (which < 0 || which > 4) return;
  const std::uint32_t ref = ColorRefFromColour(color);
  ListColors colors = model_->Colors();
  ColorSlot(colors, which) = ref;
  model_->SetColors(colors);
  QLabel* swatch = swatches_[static_cast<size_t>(which)];
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, color);
  swatch->setPalette(p);
  swatch->update();
  if (QAction* command = commands_.Get(kColourCommands[which])) command->setIcon(GlyphIcon(nullptr, color, {}));
  list_->viewport()->update();
  if (!initialising_) user_settings::SetListColour(engine_.Settings(), which, ref);
}

// Built on first use for each legend index and kept as a child of the view. Its getter reads the
// live colour, and its setter applies and refreshes the commands.
CColourPaletteMenu* CRenameFileView::ColourMenu(int which) {
  if (which < 0 || which > 4) return nullptr;
  auto& menu = colourMenus_[static_cast<size_t>(which)];
  if (!menu) {
    menu = new CColourPaletteMenu(
        commands_.Get(kColourCommands[which])->text(), [this, which] { return ListColor(which); },
        [this, which](const QColor& colour) {
          SetListColor(which, colour);
          UpdateCommandStates();
        },
        this);
  }
  return menu.data();
}

void CRenameFileView::ChooseColor(int which) {
  // The command itself goes straight to the full colour dialog; its button's arrow shows the palette.
  if (CColourPaletteMenu* menu = ColourMenu(which)) menu->MoreColours();
}

// Each default goes through SetListColor, so it is also written to the settings.
void CRenameFileView::ResetColors() {
  for (int i = 0; i < 5; ++i) SetListColor(i, ColourFromColorRef(kDefaultColors[i]));
}

// Nothing changes when the dialog is cancelled. Otherwise the settings are applied, and the folder
// is read again with the sub-folder option as just written.
void CRenameFileView::EditSettings() {
  SettingsStore& settings = engine_.Settings();
  CEditAllSettingsDlg dialog(CurrentRenameSettings(engine_, *model_, ThumbNailMode(), AutoRotate()), settings,
                             &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const RenameSettingsChoice choice = dialog.Choice();
  ApplyRenameSettings(engine_, *model_, choice, &prompts_);
  // For this run of the program only: neither is written.
  model_->SetThumbnailDisplayType(std::clamp(choice.thumbnailMode, 0, 2));
  model_->skipFileCallbacks = false;
  if (host_) host_->SetAutoRotate(choice.autoRotate);
  // Before the read: the file date chosen there is the one the list shows.
  dialog.WriteMoreOptions(settings);
  // Read back from the settings after WriteMoreOptions, so the engine follows what the dialog
  // wrote.
  engine_.SetIncludeSubFolders(user_settings::IncludeSubFolders(settings));
  model_->RequestReread();
  RefreshList(RunList);
}

void CRenameFileView::EditSelectionFilter() {
  const SelectionFilter filter = engine_.Filter();
  CEditSelectionFilterDlg dialog(filter.Text(), filter.CaseSensitive(), &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  // The list runs in RunList mode. Whether it reads the folder again depends on the model's reread
  // flag.
  ApplySelectionFilter(engine_, *model_, dialog.Text(), dialog.CaseSensitive());
  RefreshList(RunList);
}

void CRenameFileView::EditDuplicateHandling() {
  CSetDuplicateHandlingDlg dialog(engine_.SuffixMask(), model_->SuffixIncludesRoot(), this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  // The list is refreshed only when the new handling was applied.
  if (ApplyDuplicateHandling(engine_, *model_, dialog.SuffixMask(), dialog.SuffixIncludesRoot(), &prompts_))
    RefreshList(RunList);
}

void CRenameFileView::ToggleDuplicateSuffixMode() {
  ToggleSuffixIncludesRoot(engine_, *model_);
  RefreshList(RunList);
}

// The option is stored, and the folder is read again so sub-folder rows appear or go.
void CRenameFileView::ToggleSubFolders() {
  engine_.SetIncludeSubFolders(!engine_.IncludeSubFolders());
  user_settings::SetIncludeSubFolders(engine_.Settings(), engine_.IncludeSubFolders());
  model_->RequestReread();
  RefreshList(RunList);
}

void CRenameFileView::ChooseThumbNailMode() {
  CUpdateThumbNailDlg dialog(ThumbNailMode(), this);
  if (ExecModal(dialog) == QDialog::Accepted) SetThumbNailMode(dialog.Mode());
}

// The chosen mode changes how later renames set file times; the list itself is not rerun.
void CRenameFileView::ChooseFileTimeMode() {
  CUpdateFileTimeDlg dialog(CurrentFileTimeChange(engine_, *model_), this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  ChooseFileTimeChange(engine_, *model_, dialog.Mode(), false);
  UpdateCommandStates();
}

// The dialog opens on the chosen type. A type that is not accepted leaves paths and list as they
// were; otherwise the list runs from a 100 ms timer.
void CRenameFileView::ChooseRenameTypeCommand(int type) {
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  CSetRenamePathDlg dialog(engine_.SourcePath(), engine_.RenamePath(), type, &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  if (!ChooseRenameType(engine_, dialog.Type(), dialog.RenamePath())) return;
  UpdatePaths();
  UpdateCommandStates();
  QTimer::singleShot(100, this, [this]() { RefreshList(RunList); });
}

// The dialog opens on the current type. The new path takes effect only if TakeRenamePath accepts
// it.
void CRenameFileView::BrowseRenamePath() {
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  CSetRenamePathDlg dialog(engine_.SourcePath(), engine_.RenamePath(), engine_.CurrentRenameType(), &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  if (!TakeRenamePath(engine_, dialog.Type(), dialog.RenamePath())) return;
  UpdatePaths();
  UpdateCommandStates();
  RefreshList(RunList);
}

// Device rows are copied to a local file first. An empty path emits no request.
void CRenameFileView::ViewDetails() {
  if (currentRow_ < 0) return;
  std::string path =
      engine_.CurrentSourceKind() == SourceKind::Device ? PrepareDevicePreview(currentRow_) : LocateRowFile(currentRow_);
  if (path.empty()) return;
  emit DetailsRequested(QString::fromStdString(path));
}

// The preview's picture is reused only when the preview shows this very file. Otherwise the file
// is read, turned as AutoRotate says, and a failed copy is only logged.
void CRenameFileView::CopyToClipboard() {
  if (currentRow_ < 0) return;
  const std::string file = LocateRowFile(currentRow_);
  // What the preview shows of this row, turned as shown there; without a
  // preview of it, the picture turned as the rotation option says.
  QImage shown;
  if (preview_ && preview_->Picture()->CurrentFile() == file) shown = preview_->Picture()->ShownPicture();
  if (shown.isNull()) {
    QImageReader reader(QString::fromStdString(file));
    reader.setAutoTransform(AutoRotate());
    shown = reader.read();
  }
  if (!CopyImageToClipboard(shown, file)) LogMessage("Unable to Copy Picture to Clipboard: " + file);
}

// A folder delete also records the new file count. The current row is cleared and the list
// reloaded only when something was deleted; command states are refreshed either way.
void CRenameFileView::DeleteSelected() {
  bool deleted = false;
  if (engine_.CurrentSourceKind() == SourceKind::Folder) {
    deleted = DeleteSelectedFiles(*model_);
    if (deleted) model_->RecordFileCount(model_->RowCount());
  } else if (engine_.CurrentSourceKind() == SourceKind::Device) {
    // Objects on a camera or phone are deleted for good; the request says so.
    deleted = DeleteSelectedDeviceObjects(*model_, DefaultPortableDeviceBackend());
  }
  if (deleted) {
    currentRow_ = -1;
    list_->Reload();
    if (model_->RowCount() == 0 && preview_) preview_->ResetPreview();
  }
  UpdateCommandStates();
}

// Returns null when no row is selected. Each action carries its ContextCommand as data. The device
// entry shows the data of the first selected row, captured by index when the menu is built.
std::unique_ptr<QMenu> CRenameFileView::BuildContextMenu() {
  const auto selected = model_->SelectedRows();
  if (selected.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    QAction* data = menu->addAction("View Portable File Data");
    data->setData(QVariant::fromValue(ContextCommand::PortableData));
    const int first = selected.front();
    connect(data, &QAction::triggered, this, [this, first]() {
      if (RenameListRow* r = model_->Row(first)) prompts_.ShowMessage(DeviceFileDataText(r->data), kAppTitle);
    });
    menu->addSeparator();
  }
  QAction* spec = menu->addAction("View Mask Specifications Data");
  spec->setData(QVariant::fromValue(ContextCommand::MaskSpec));
  connect(spec, &QAction::triggered, this, &CRenameFileView::ViewMaskSpec);
  QAction* applied = menu->addAction("View Applied Mask Data");
  applied->setData(QVariant::fromValue(ContextCommand::AppliedMask));
  connect(applied, &QAction::triggered, this, [this]() { ViewAppliedMask(false); });
  menu->addSeparator();
  QAction* edit = menu->addAction("Edit Applied Mask Data");
  edit->setData(QVariant::fromValue(ContextCommand::EditApplied));
  connect(edit, &QAction::triggered, this, [this]() { ViewAppliedMask(true); });
  menu->addSeparator();
  QAction* del = menu->addAction(selected.size() == 1 ? "Delete Selected File" : "Delete Selected Files");
  del->setData(QVariant::fromValue(ContextCommand::Delete));
  connect(del, &QAction::triggered, this, &CRenameFileView::DeleteSelected);
  return menu;
}

// exec blocks until the menu closes, after which the menu and its actions are destroyed.
void CRenameFileView::ShowContextMenu(const QPoint& globalPos) {
  auto menu = BuildContextMenu();
  if (menu) menu->exec(globalPos);
}

}  // namespace lx::gui
