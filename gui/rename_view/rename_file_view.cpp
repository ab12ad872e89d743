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

namespace lx::gui {

namespace {

// Legend order, as ListColorIndex counts.
constexpr NumberSetting kColorSettings[5] = {setting::kListedFileColor, setting::kRenamedFileColor,
                                             setting::kSelectedTimeColor, setting::kDuplicateRootColor,
                                             setting::kDuplicateColor};
constexpr int kColorCommands[5] = {ID_RIBBON_LISTED_COLOUR, ID_RIBBON_RENAMED_COLOUR, ID_RIBBON_TIME_COLOUR,
                                   ID_RIBBON_DUPL_ROOT_COLOUR, ID_RIBBON_DUPLICATE_COLOUR};
constexpr std::uint32_t kDefaultColors[5] = {kDefaultListedFileColor, kDefaultRenamedFileColor,
                                             kDefaultSelectedTimeColor, kDefaultDuplicateRootColor,
                                             kDefaultDuplicateColor};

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
                                 CDockablePreview* preview, QWidget* parent)
    : QWidget(parent), engine_(engine), sqlite_(sqlite), prompts_(prompts), keywords_(sqlite), preview_(preview) {
  if (preview_) preview_->prompts = &prompts_;
  runPrompts_ = std::make_unique<ReadPrompts>(prompts_);
  runPrompts_->beforeQuestion = [this] { BeforeQuestion(); };
  runPrompts_->afterQuestion = [this] { AfterQuestion(); };
  model_ = std::make_unique<RenameListModel>(engine_, *runPrompts_, keywords_);
  thumbnails_ = std::make_unique<ThumbnailMaker>(this);
  model_->onFileRead = [this](const OpenedPhoto& photo, RenameListRow& row, int index) {
    OnFileRead(photo, row, index);
  };
  // The list stops the watch around its own runs, so that the program's own
  // renames and deletions are never reported as outside changes.
  model_->stopWatch = [this] { watch_.StopFolderWatch(); };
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
  showRefresh_.setSingleShot(true);
  showRefresh_.setInterval(50);
  connect(&showRefresh_, &QTimer::timeout, this, [this]() { RefreshList(RunList); });
  watchSettle_.setSingleShot(true);
  watchSettle_.setInterval(1000);
  connect(&watchSettle_, &QTimer::timeout, this, &CRenameFileView::ReadChangedFolder);
  BuildForm();
  BuildCommands();
  connect(thumbnails_.get(), &ThumbnailMaker::ThumbnailReady, list_->TableModel(),
          &RenameListTableModel::ThumbnailArrived);
  setMinimumWidth(600);
}

CDockablePreview* CRenameFileView::Preview() const { return preview_.data(); }
CImgReadProgressDlg* CRenameFileView::ProgressDialog() const { return progress_.data(); }

CRenameFileView::~CRenameFileView() {
  watch_.StopFolderWatch();
  if (progress_) delete progress_.data();
}

void CRenameFileView::OnWatchReport(int action) {
  // A run in progress restarts the watch at its end and lists what it finds then.
  if (running_) return;
  // The source may have changed since the report was posted.
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  // One log line for a burst of changes.
  if (!watchSettle_.isActive()) OnFolderChanged(action);
  // The watch ends after each report: it follows the folder again at once.
  if (model_->startWatch) model_->startWatch();
  watchSettle_.start();
}

void CRenameFileView::ReadChangedFolder() {
  watchSettle_.stop();
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  if (running_) {
    // Read once the run in progress has ended.
    watchSettle_.start();
    return;
  }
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
    swatches_[static_cast<size_t>(i)] = swatch;
    legend->addWidget(swatch);
    legend->addSpacing(6);
  }
  legend->addStretch();
  layout->addLayout(legend);

  connect(maskBox_, &QComboBox::activated, this, [this](int) {
    model_->ForgetPreviousMask();
    if (!initialising_) QTimer::singleShot(100, this, [this]() { RefreshList(RunList); });
  });
  connect(maskBox_, &QComboBox::editTextChanged, this, [this](const QString&) { UpdateCommandStates(); });
  // Enter applies the typed mask, as the Apply command does.
  connect(maskBox_->lineEdit(), &QLineEdit::returnPressed, this, [this]() {
    if (!initialising_) RefreshList(RunList);
  });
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
  connect(list_, &CRenameFileListCtrl::RowActivated, this, [this](int row) {
    if (row != CurrentRow) PreviewRow(row);
    ViewDetails();
  });
  connect(list_, &CRenameFileListCtrl::ContextMenuAt, this, &CRenameFileView::ShowContextMenu);
}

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

void CRenameFileView::BuildCommands() {
  commands_.AddAll({
      {ID_RIBBON_APPLY_MASK, "Apply Renaming Mask", nullptr, nullptr, false},
      {ID_RIBBON_RENAME_SELECTED, "Rename Selected Files", nullptr, nullptr, false},
      {ID_RIBBON_RENAME_ALL, "Rename All Files", nullptr, nullptr, false},
      {ID_RIBBON_SIMPLE_RENAME, "Simple Rename", nullptr, nullptr, true},
      {ID_RIBBON_BACKUP_RENAME, "Backup Rename", nullptr, nullptr, true},
      {ID_RIBBON_TARGET_RENAME, "Target Rename", nullptr, nullptr, true},
      {ID_RIBBON_RENAME_DELETE, "Rename && Del", nullptr, nullptr, true},
      {ID_RIBBON_BROWSE, "Browse Backup or Target Dir", nullptr, nullptr, false},
      {ID_THUMBNAIL_NONE, "No ThumbNail (Very Fast Display)", nullptr, nullptr, true},
      {ID_THUMBNAIL_RAW, "Raw ThumbNail (Fast Display)", nullptr, nullptr, true},
      {ID_THUMBNAIL_HIGHRES, "High Res. ThumbNail (Slow Display)", nullptr, nullptr, true},
      {ID_RIBBON_LISTED_COLOUR, "Listed Files Colour", nullptr, nullptr, false},
      {ID_RIBBON_RENAMED_COLOUR, "Renamed Files Colour", nullptr, nullptr, false},
      {ID_RIBBON_TIME_COLOUR, "Selected Time Colour", nullptr, nullptr, false},
      {ID_RIBBON_DUPL_ROOT_COLOUR, "Duplicate Root Colour", nullptr, nullptr, false},
      {ID_RIBBON_DUPLICATE_COLOUR, "Duplicate Colour", nullptr, nullptr, false},
      {ID_RIBBON_RESET_COLOURS, "Reset Default Colours", nullptr, nullptr, false},
      {ID_RIBBON_SETTINGS, "Rename Settings", nullptr, nullptr, false},
      {ID_RIBBON_EDIT_FILTER, "Edit Selection Filter", nullptr, nullptr, false},
      {ID_DUPLICATE_HANDLING, "Duplicate Files Handling", nullptr, nullptr, false},
      {ID_ADD_TO_DUPLICATE_FILE, "Add Suffix to Duplicate Names", nullptr, nullptr, true},
      {ID_ADD_TO_ALL_FILE, "Add Suffix Also to Original", nullptr, nullptr, true},
      {ID_INCLUDE_SUB_FOLDERS, "Include Sub-Folders", nullptr, nullptr, true},
      {ID_UPDATE_FILETIME, "Update FileTime on Exif Time", nullptr, nullptr, false},
      {ID_FILETIME_UNCHANGED, kFileTimeModeTexts[0], nullptr, nullptr, true},
      {ID_FILETIME_UNCHANGED + 1, kFileTimeModeTexts[1], nullptr, nullptr, true},
      {ID_FILETIME_UNCHANGED + 2, kFileTimeModeTexts[2], nullptr, nullptr, true},
      {ID_FILETIME_UNCHANGED + 3, kFileTimeModeTexts[3], nullptr, nullptr, true},
      {ID_RIBBON_THUMBNAIL_DISPLAY, "ThumbNail Display", nullptr, nullptr, false},
      {ID_RIBBON_RENAME_PREVIOUS_PHOTO, "Display Previous Photo", nullptr, nullptr, false},
      {ID_RIBBON_RENAME_NEXT_PHOTO, "Display Next Photo", nullptr, nullptr, false},
      {ID_VIEW_DETAIL, "View Image Details", nullptr, nullptr, false},
      {ID_COPY_CLIPBOARD, "Copy to Clipboard", nullptr, nullptr, false},
      {ID_RIBBON_EDIT_MASK, "Edit Renaming Mask", nullptr, nullptr, false},
      {ID_RIBBON_EDIT_MASK_FILE, "Edit Mask List", nullptr, nullptr, false},
      {ID_RIBBON_EDIT_KEYWORD, "Edit Keywords", nullptr, nullptr, false},
      {ID_RIBBON_EDIT_COUNTER, "Edit Counter", nullptr, nullptr, false},
      {ID_RIBBON_UNDO_LAST_RENAME, "Undo Last Rename", nullptr, nullptr, false},
  });
  UpdateCommandStates();
}

void CRenameFileView::RunCommand(int id) {
  switch (id) {
    case ID_RIBBON_APPLY_MASK:
      ApplyMask();
      break;
    case ID_RIBBON_RENAME_SELECTED:
      RenameSelected();
      break;
    case ID_RIBBON_RENAME_ALL:
      RenameAll();
      break;
    case ID_RIBBON_SIMPLE_RENAME:
      ChooseRenameTypeCommand(SimpleRename);
      break;
    case ID_RIBBON_BACKUP_RENAME:
      ChooseRenameTypeCommand(BackupRename);
      break;
    case ID_RIBBON_TARGET_RENAME:
      ChooseRenameTypeCommand(TargetRename);
      break;
    case ID_RIBBON_RENAME_DELETE:
      ChooseRenameTypeCommand(TargetRenameDelete);
      break;
    case ID_RIBBON_BROWSE:
      BrowseRenamePath();
      break;
    case ID_THUMBNAIL_NONE:
      SetThumbNailMode(ThumbnailNone);
      break;
    case ID_THUMBNAIL_RAW:
      SetThumbNailMode(ThumbnailRaw);
      break;
    case ID_THUMBNAIL_HIGHRES:
      SetThumbNailMode(ThumbnailHighRes);
      break;
    case ID_RIBBON_LISTED_COLOUR:
      ChooseColor(kColorListed);
      break;
    case ID_RIBBON_RENAMED_COLOUR:
      ChooseColor(kColorRenamed);
      break;
    case ID_RIBBON_TIME_COLOUR:
      ChooseColor(kColorSelectedTime);
      break;
    case ID_RIBBON_DUPL_ROOT_COLOUR:
      ChooseColor(kColorDuplicateRoot);
      break;
    case ID_RIBBON_DUPLICATE_COLOUR:
      ChooseColor(kColorDuplicate);
      break;
    case ID_RIBBON_RESET_COLOURS:
      ResetColors();
      break;
    case ID_RIBBON_SETTINGS:
      EditSettings();
      break;
    case ID_RIBBON_EDIT_FILTER:
      EditSelectionFilter();
      break;
    case ID_DUPLICATE_HANDLING:
      EditDuplicateHandling();
      break;
    case ID_ADD_TO_DUPLICATE_FILE:
    case ID_ADD_TO_ALL_FILE:
      ToggleDuplicateSuffixMode();
      break;
    case ID_INCLUDE_SUB_FOLDERS:
      ToggleSubFolders();
      break;
    case ID_UPDATE_FILETIME:
      ChooseFileTimeMode();
      break;
    case ID_FILETIME_UNCHANGED:
    case ID_FILETIME_UNCHANGED + 1:
    case ID_FILETIME_UNCHANGED + 2:
    case ID_FILETIME_ALL:
      ChooseFileTimeChange(engine_, *model_, id - ID_FILETIME_UNCHANGED, true);
      break;
    case ID_RIBBON_THUMBNAIL_DISPLAY:
      ChooseThumbNailMode();
      break;
    case ID_RIBBON_RENAME_PREVIOUS_PHOTO:
      PreviousPhoto();
      break;
    case ID_RIBBON_RENAME_NEXT_PHOTO:
      NextPhoto();
      break;
    case ID_VIEW_DETAIL:
      ViewDetails();
      break;
    case ID_COPY_CLIPBOARD:
      CopyToClipboard();
      break;
    case ID_RIBBON_EDIT_MASK:
      EditMask();
      break;
    case ID_RIBBON_EDIT_MASK_FILE:
      EditMaskList();
      break;
    case ID_RIBBON_EDIT_KEYWORD:
      EditKeywords();
      break;
    case ID_RIBBON_EDIT_COUNTER:
      EditCounter();
      break;
    case ID_RIBBON_UNDO_LAST_RENAME:
      UndoLastRename();
      break;
    default:
      break;
  }
  UpdateCommandStates();
}

void CRenameFileView::UpdateCommandStates() {
  if (commands_.IsEmpty()) return;
  const bool hasFiles = model_->FileCount() > 0 && model_->RowCount() > 0;
  const bool hasSelection = !model_->SelectedRows().empty();
  const bool folder = engine_.CurrentSourceKind() == SourceKind::Folder;
  commands_.Get(ID_RIBBON_APPLY_MASK)->setEnabled(hasFiles);
  commands_.Get(ID_RIBBON_RENAME_ALL)->setEnabled(hasFiles);
  commands_.Get(ID_RIBBON_RENAME_SELECTED)->setEnabled(hasSelection);
  commands_.Get(ID_RIBBON_RENAME_PREVIOUS_PHOTO)->setEnabled(hasFiles);
  commands_.Get(ID_RIBBON_RENAME_NEXT_PHOTO)->setEnabled(hasFiles);
  commands_.Get(ID_VIEW_DETAIL)->setEnabled(hasSelection);
  commands_.Get(ID_COPY_CLIPBOARD)->setEnabled(hasSelection);
  const int types[4] = {ID_RIBBON_SIMPLE_RENAME, ID_RIBBON_BACKUP_RENAME, ID_RIBBON_TARGET_RENAME,
                        ID_RIBBON_RENAME_DELETE};
  for (int t = 0; t < 4; ++t) {
    commands_.Get(types[t])->setEnabled(folder);
    commands_.Get(types[t])->setChecked(engine_.CurrentRenameType() == t);
  }
  commands_.Get(ID_RIBBON_BROWSE)->setEnabled(folder);
  commands_.Get(ID_RIBBON_UNDO_LAST_RENAME)->setEnabled(folder && undoable_ && !running_);
  commands_.Get(ID_THUMBNAIL_NONE)->setChecked(ThumbNailMode == ThumbnailNone);
  commands_.Get(ID_THUMBNAIL_RAW)->setChecked(ThumbNailMode == ThumbnailRaw);
  commands_.Get(ID_THUMBNAIL_HIGHRES)->setChecked(ThumbNailMode == ThumbnailHighRes);
  commands_.Get(ID_ADD_TO_DUPLICATE_FILE)->setChecked(!model_->SuffixIncludesRoot());
  commands_.Get(ID_ADD_TO_ALL_FILE)->setChecked(model_->SuffixIncludesRoot());
  commands_.Get(ID_INCLUDE_SUB_FOLDERS)->setEnabled(folder);
  commands_.Get(ID_INCLUDE_SUB_FOLDERS)->setChecked(engine_.IncludeSubFolders());
  const int fileTimeMode = CurrentFileTimeChange(engine_, *model_);
  for (int mode = 0; mode < 4; ++mode) commands_.Get(ID_FILETIME_UNCHANGED + mode)->setChecked(fileTimeMode == mode);
  commands_.Get(ID_FILETIME_UNCHANGED + kFileTimeCreationOnly)->setEnabled(false);
  emit CommandStatesChanged();
}

void CRenameFileView::OnInitialUpdate() {
  if (initialised_) return;
  initialised_ = true;
  initialising_ = true;
  SettingsStore& settings = engine_.Settings();
  model_->LoadViewSettings();
  ThumbNailMode = model_->ThumbnailDisplayType();
  list_->SetThumbnailsShown(ThumbNailMode != ThumbnailNone);

  const std::string mask = RepairStoredMask(settings.GetText(setting::kRenamingMask));
  LogFormat("Default Renaming Mask: %s", mask.c_str());
  FillMaskBox(mask);

  for (int i = 0; i < 5; ++i) {
    ListColors colors = model_->Colors();
    SetListColor(i, ColourFromColorRef(ColorSlot(colors, i)));
  }

  const std::string filter = settings.GetText(setting::kSelectionMask);
  engine_.SetSelectionFilter(SelectionFilterOrDefault(filter));
  LogFormat("Default Selection Mask: %s", engine_.Filter().Text().c_str());
  LogFormat("Default Source Path: %s", engine_.SourcePath().c_str());
  LogFormat("Default Rename Path: %s", engine_.RenamePath().c_str());
  UpdatePaths();
  emit CounterChanged(QString::fromStdString(model_->CounterLabel()));
  initialising_ = false;
  UpdateCommandStates();
}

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

void CRenameFileView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (skipNextRefresh) {
    skipNextRefresh = false;
    return;
  }
  for (int i = 0; i < 5; ++i) swatches_[static_cast<size_t>(i)]->update();
  showRefresh_.start();
}

bool CRenameFileView::RefreshList(int mode) {
  // A read lets the event loop run; a second refresh meanwhile would pull the rows from under it.
  if (running_) return false;
  running_ = true;
  if (mode == RunList) showRefresh_.stop();
  if (onListingBusy) onListingBusy(true);
  model_->SetMaskText(maskBox_->currentText().toStdString());
  UpdatePaths();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  const bool rereadBefore = model_->RereadRequested();
  const bool readsFolder = mode == RunList && rereadBefore;
  if (readsFolder) {
    watchSettle_.stop();  // this read lists every change seen so far
    thumbnails_->Clear();
    if (model_->skipFileCallbacks.load()) ThumbNailMode = ThumbnailNone;
    model_->SetThumbnailDisplayType(ThumbNailMode);
    list_->SetThumbnailsShown(ThumbNailMode != ThumbnailNone);
    // Rows shown later ask for theirs; device rows have no local file to make one from.
    const bool local = engine_.CurrentSourceKind() == SourceKind::Folder;
    readUsesThumbnailCache_ = UseThumbnailCache();
    thumbnails_->SetMode(local ? ThumbNailMode : ThumbnailNone, readUsesThumbnailCache_);
  }
  if (mode != RunList) QApplication::setOverrideCursor(Qt::WaitCursor);
  CurrentRow = -1;
  std::vector<std::string> pathsBefore;
  for (const auto& row : model_->Rows()) pathsBefore.push_back(row.data.FilePath);
  const bool result = model_->RefreshList(mode);
  if (readsFolder && !selectAfterRead.empty()) {
    for (int i = 0; i < model_->RowCount(); ++i)
      if (model_->Rows()[static_cast<size_t>(i)].data.FileName == selectAfterRead) {
        model_->SelectRow(i);
        break;
      }
    selectAfterRead.clear();
  }
  if (!readsFolder && model_->RowCount() == static_cast<int>(pathsBefore.size())) {
    for (size_t i = 0; i < pathsBefore.size(); ++i)
      thumbnails_->Rename(QString::fromStdString(pathsBefore[i]),
                          QString::fromStdString(model_->Rows()[i].data.FilePath));
  }
  if (mode != RunList) QApplication::restoreOverrideCursor();
  readGate_.reset();
  if (progress_) {
    progress_->close();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  if (model_->skipFileCallbacks.load()) {
    ThumbNailMode = ThumbnailNone;
    list_->SetThumbnailsShown(false);
  }
  list_->setUpdatesEnabled(false);
  list_->Reload();
  list_->FitColumns();
  list_->setUpdatesEnabled(true);
  const bool empty = model_->RowCount() == 0;
  list_->SetButtonFaceBackground(empty && engine_.CurrentSourceKind() != SourceKind::None);
  if (empty && preview_) preview_->ResetPreview();
  if (CurrentRow < 0 && model_->SelectedRow() >= 0) PreviewRow(model_->SelectedRow());
  emit CounterChanged(QString::fromStdString(model_->CounterLabel()));
  // The list takes the keyboard unless the user was at work elsewhere (the
  // folder tree, the path or mask field): a run must not pull it away, and
  // the read's progress dialog must not keep it.
  if (focusBefore && focusBefore != this && focusBefore != list_ && !list_->isAncestorOf(focusBefore))
    focusBefore->setFocus();
  else
    list_->setFocus();
  running_ = false;
  if (onListingBusy) onListingBusy(false);
  RefreshUndoState();
  UpdateCommandStates();
  // A rename run that found the folder changed under its list renamed nothing: the list is read again.
  if (mode != RunList && !rereadBefore && model_->RereadRequested()) QTimer::singleShot(0, this, [this]() { RefreshList(RunList); });
  emit ListRunEnded();
  return result;
}

void CRenameFileView::RefreshUndoState() {
  JournalRun run;
  undoable_ = engine_.CurrentSourceKind() == SourceKind::Folder && FindLastUndoableRun(engine_.SourcePath(), run);
}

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

void CRenameFileView::OnFileRead(const OpenedPhoto& photo, RenameListRow& row, int index) {
  const bool first = !progress_;
  if (first) {
    progress_ = new CImgReadProgressDlg(this);
    progress_->show();
    readGate_ = std::make_unique<ReadInputGate>(progress_.data());
  }
  if (onReadProgress) onReadProgress(index);
  // Pumping events costs far more than reading a small photo, so the loop runs
  // on a time budget: often enough for paint and the skip button, rarely
  // enough that a large folder reads nearly as fast as without a window.
  const bool pump = first || !readPump_.isValid() || readPump_.elapsed() >= kReadPumpMs;
  if (progress_) progress_->CountFile(row.data.FilePath, pump);
  if (pump) {
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (progress_) QCoreApplication::sendPostedEvents(progress_.data());
    readPump_.start();
  }
  if (progress_ && progress_->SkipPressed()) {
    // No thumbnails for the rest of this read nor later ones, until a mode is chosen again.
    model_->skipFileCallbacks = true;
    thumbnails_->Clear();
    list_->SetThumbnailsShown(false);
    progress_->close();
    return;
  }
  if (ThumbNailMode != ThumbnailNone)
    thumbnails_->Submit(
        ThumbnailJobOfRead(photo, row.data.FilePath, ThumbNailMode, row.data.Orientation, readUsesThumbnailCache_));
}

void CRenameFileView::BeforeQuestion() {
  // The question is the one window that takes input until it is answered; the
  // progress dialog would otherwise sit over it, or hold the input it needs.
  if (questionsOpen_++ > 0) return;
  readGate_.reset();
  if (progress_) progress_->hide();
}

void CRenameFileView::AfterQuestion() {
  if (--questionsOpen_ > 0) return;
  if (!progress_ || progress_->SkipPressed()) return;
  progress_->show();
  readGate_ = std::make_unique<ReadInputGate>(progress_.data());
}

void CRenameFileView::OnCurrentRowChanged(int row) {
  if (row == CurrentRow || row < 0 || row >= model_->RowCount()) return;
  if (!model_->Rows()[static_cast<size_t>(row)].selected) return;
  PreviewRow(row);
}

std::string CRenameFileView::LocateRowFile(int row) const {
  const RenameListRow* r = const_cast<RenameListModel&>(*model_).Row(row);
  if (r == nullptr) return {};
  // A row of a sub-folder sits in the same sub-folder of both paths.
  const std::string renameFolder =
      r->subFolder.empty() ? engine_.RenamePath() : WithTrailingSlash(engine_.RenamePath()) + r->subFolder;
  return lx::LocateRowFile(engine_.SourcePath() + r->subFolder, r->data.FileName, renameFolder,
                           model_->ColumnText(row, ColumnNewName));
}

void CRenameFileView::PreviewRow(int row) {
  RenameListRow* r = model_->Row(row);
  if (r == nullptr) return;
  CurrentRow = row;
  if (!preview_) return;
  std::string path;
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    if (prepareDevicePreview) path = prepareDevicePreview(row);
    if (path.empty()) return;
  } else {
    path = LocateRowFile(row);
    if (path.empty()) {
      LogFormat("File Not Found: %s or %s", (engine_.SourcePath() + r->subFolder + r->data.FileName).c_str(),
                (engine_.RenamePath() + model_->ColumnText(row, ColumnNewName)).c_str());
      return;
    }
  }
  // The file's times as the list reads them: the creation time is the birth
  // time where the file system keeps one.
  FileTimes times;
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    times = {r->data.CreationTime, true, r->data.ModificationTime, r->data.AccessTime};
  } else {
    ReadFileTimes(path, times);
  }
  const bool rotate = autoRotate ? autoRotate() : true;
  const TimeT created = times.creation;
  const TimeT modified = times.modification;
  const TimeT accessed = times.access;
  if (!preview_->ShowFile(path, rotate ? kPictureExifOrientation : 0, 2, created, modified, accessed)) {
    LogMessage(preview_->ErrorText());
    preview_->ResetPreview();
    return;
  }
  LogMessage("Preview File: " + path);
  if (rotate) {
    const TransformCode code = r->data.Orientation;
    const TransformCode shown = (code == 4 || code == 8 || code == 12) ? code : 0;
    LogMessage(std::string("PreView File: ") + TransformCodeText(shown));
  }
}

void CRenameFileView::PreviousPhoto() {
  ShowPhotoRow(PreviousPhotoRow(CurrentRow, model_->FileCount(), model_->RowCount()));
}

void CRenameFileView::NextPhoto() { ShowPhotoRow(NextPhotoRow(CurrentRow, model_->FileCount(), model_->RowCount())); }

void CRenameFileView::ShowPhotoRow(int target) {
  if (target < 0 || target == CurrentRow) return;
  model_->SelectRow(target);
  list_->SyncSelectionFromModel();
  if (CurrentRow != target) PreviewRow(target);
}

bool CRenameFileView::UseThumbnailCache() const {
  return engine_.Settings().GetNumber(setting::kUseThumbnailCache) != 0;
}

void CRenameFileView::SetThumbNailMode(int mode) {
  ThumbNailMode = std::clamp(mode, 0, 2);
  engine_.Settings().SetNumber(setting::kThumbNailDisplayType, static_cast<std::uint32_t>(ThumbNailMode));
  model_->skipFileCallbacks = false;
  model_->RequestReread();
  RefreshList(RunList);
}

QColor CRenameFileView::ListColor(int which) const {
  ListColors colors = model_->Colors();
  return ColourFromColorRef(ColorSlot(colors, which));
}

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
  list_->viewport()->update();
  if (!initialising_) engine_.Settings().SetNumber(kColorSettings[which], ref);
}

CColourPaletteMenu* CRenameFileView::ColourMenu(int which) {
  if (which < 0 || which > 4) return nullptr;
  auto& menu = colourMenus_[static_cast<size_t>(which)];
  if (!menu) {
    menu = new CColourPaletteMenu(
        commands_.Get(kColorCommands[which])->text(), [this, which] { return ListColor(which); },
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

void CRenameFileView::ResetColors() {
  for (int i = 0; i < 5; ++i) SetListColor(i, ColourFromColorRef(kDefaultColors[i]));
}

void CRenameFileView::EditSettings() {
  SettingsStore& settings = engine_.Settings();
  CEditAllSettingsDlg dialog(CurrentRenameSettings(engine_, *model_, ThumbNailMode, autoRotate ? autoRotate() : true),
                             settings, &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const RenameSettingsChoice choice = dialog.Choice();
  ApplyRenameSettings(engine_, *model_, choice, &prompts_);
  // For this run of the program only: neither is written.
  ThumbNailMode = std::clamp(choice.thumbnailMode, 0, 2);
  model_->skipFileCallbacks = false;
  if (setAutoRotate) setAutoRotate(choice.autoRotate);
  // Before the read: the file date chosen there is the one the list shows.
  dialog.WriteMoreOptions(settings);
  engine_.SetIncludeSubFolders(settings.GetNumber(setting::kIncludeSubFolders) != 0);
  model_->RequestReread();
  RefreshList(RunList);
}

void CRenameFileView::EditSelectionFilter() {
  const SelectionFilter filter = engine_.Filter();
  CEditSelectionFilterDlg dialog(filter.Text(), filter.CaseSensitive(), &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  ApplySelectionFilter(engine_, *model_, dialog.Text(), dialog.CaseSensitive());
  RefreshList(RunList);
}

void CRenameFileView::EditDuplicateHandling() {
  CSetDuplicateHandlingDlg dialog(engine_.SuffixMask(), model_->SuffixIncludesRoot(), this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  if (ApplyDuplicateHandling(engine_, *model_, dialog.SuffixMask(), dialog.SuffixIncludesRoot(), &prompts_))
    RefreshList(RunList);
}

void CRenameFileView::ToggleDuplicateSuffixMode() {
  ToggleSuffixIncludesRoot(engine_, *model_);
  RefreshList(RunList);
}

void CRenameFileView::ToggleSubFolders() {
  engine_.SetIncludeSubFolders(!engine_.IncludeSubFolders());
  engine_.Settings().SetNumber(setting::kIncludeSubFolders, engine_.IncludeSubFolders() ? 1 : 0);
  model_->RequestReread();
  RefreshList(RunList);
}

void CRenameFileView::ChooseThumbNailMode() {
  CUpdateThumbNailDlg dialog(ThumbNailMode, this);
  if (ExecModal(dialog) == QDialog::Accepted) SetThumbNailMode(dialog.Mode());
}

void CRenameFileView::ChooseFileTimeMode() {
  CUpdateFileTimeDlg dialog(CurrentFileTimeChange(engine_, *model_), this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  ChooseFileTimeChange(engine_, *model_, dialog.Mode(), false);
  UpdateCommandStates();
}

void CRenameFileView::ChooseRenameTypeCommand(int type) {
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  CSetRenamePathDlg dialog(engine_.SourcePath(), engine_.RenamePath(), type, &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  if (!ChooseRenameType(engine_, dialog.Type(), dialog.RenamePath())) return;
  UpdatePaths();
  UpdateCommandStates();
  QTimer::singleShot(100, this, [this]() { RefreshList(RunList); });
}

void CRenameFileView::BrowseRenamePath() {
  if (engine_.CurrentSourceKind() != SourceKind::Folder) return;
  CSetRenamePathDlg dialog(engine_.SourcePath(), engine_.RenamePath(), engine_.CurrentRenameType(), &prompts_, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  if (!TakeRenamePath(engine_, dialog.Type(), dialog.RenamePath())) return;
  UpdatePaths();
  UpdateCommandStates();
  RefreshList(RunList);
}

void CRenameFileView::ViewDetails() {
  if (CurrentRow < 0) return;
  std::string path = engine_.CurrentSourceKind() == SourceKind::Device
                         ? (prepareDevicePreview ? prepareDevicePreview(CurrentRow) : std::string())
                         : LocateRowFile(CurrentRow);
  if (path.empty()) return;
  emit DetailsRequested(QString::fromStdString(path));
}

void CRenameFileView::CopyToClipboard() {
  if (CurrentRow < 0) return;
  const std::string file = LocateRowFile(CurrentRow);
  // What the preview shows of this row, turned as shown there; without a
  // preview of it, the picture turned as the rotation option says.
  QImage shown;
  if (preview_ && preview_->Picture()->CurrentFile() == file) shown = preview_->Picture()->ShownPicture();
  if (shown.isNull()) {
    QImageReader reader(QString::fromStdString(file));
    reader.setAutoTransform(autoRotate ? autoRotate() : true);
    shown = reader.read();
  }
  if (!CopyImageToClipboard(shown, file)) LogMessage("Unable to Copy Picture to Clipboard: " + file);
}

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
    CurrentRow = -1;
    list_->Reload();
    if (model_->RowCount() == 0 && preview_) preview_->ResetPreview();
  }
  UpdateCommandStates();
}

std::unique_ptr<QMenu> CRenameFileView::BuildContextMenu() {
  const auto selected = model_->SelectedRows();
  if (selected.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  if (engine_.CurrentSourceKind() == SourceKind::Device) {
    QAction* data = menu->addAction("View Portable File Data");
    data->setData(ID_CONTEXT_PORTABLE_DATA);
    const int first = selected.front();
    connect(data, &QAction::triggered, this, [this, first]() {
      if (RenameListRow* r = model_->Row(first)) prompts_.ShowMessage(DeviceFileDataText(r->data), kAppTitle);
    });
    menu->addSeparator();
  }
  QAction* spec = menu->addAction("View Mask Specifications Data");
  spec->setData(ID_CONTEXT_MASK_SPEC);
  connect(spec, &QAction::triggered, this, &CRenameFileView::ViewMaskSpec);
  QAction* applied = menu->addAction("View Applied Mask Data");
  applied->setData(ID_CONTEXT_APPLIED_MASK);
  connect(applied, &QAction::triggered, this, [this]() { ViewAppliedMask(false); });
  menu->addSeparator();
  QAction* edit = menu->addAction("Edit Applied Mask Data");
  edit->setData(ID_CONTEXT_EDIT_APPLIED);
  connect(edit, &QAction::triggered, this, [this]() { ViewAppliedMask(true); });
  menu->addSeparator();
  QAction* del = menu->addAction(selected.size() == 1 ? "Delete Selected File" : "Delete Selected Files");
  del->setData(ID_CONTEXT_DELETE);
  connect(del, &QAction::triggered, this, &CRenameFileView::DeleteSelected);
  return menu;
}

void CRenameFileView::ShowContextMenu(const QPoint& globalPos) {
  auto menu = BuildContextMenu();
  if (menu) menu->exec(globalPos);
}

}  // namespace lx::gui
