// CRenameFileView: the rename view's form (mask box, rename list, paths,
// colour legend), its commands with their enable and check rules, the preview
// of the selected row and the thumbnails of a folder read.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/command_table.h"
#include "rename/list/rename_list.h"
#include "rename/watch/folder_watch.h"
#include "rename_view/rename_view_host.h"
#include "storage/database_keyword_source.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace lx {
class CLorvexandrinEngine;
class DevicePreviewCopy;
class CSQLite;
class Prompts;
}  // namespace lx

namespace lx::gui {

class CColourPaletteMenu;
class CDockablePreview;
class CImgReadProgressDlg;
class ReadInputGate;
class ReadPrompts;
class CRenameFileListCtrl;
class ThumbnailMaker;

// The rename view's commands. Their rows (text, icon, tip, handler, rules)
// are made in BuildCommands.
enum class RenameCommand {
  ApplyMask,
  RenameSelected,
  RenameAll,
  SimpleRename,
  BackupRename,
  TargetRename,
  RenameAndDelete,
  BrowseRenamePath,
  ThumbnailNone,
  ThumbnailRaw,
  ThumbnailHighRes,
  ThumbnailDisplay,
  ListedColour,
  RenamedColour,
  SelectedTimeColour,
  DuplicateRootColour,
  DuplicateColour,
  ResetColours,
  Settings,
  EditFilter,
  DuplicateHandling,
  SuffixDuplicatesOnly,  // "Add Suffix to Duplicate Names"
  SuffixAlsoOriginal,    // "Add Suffix Also to Original"
  IncludeSubFolders,
  UpdateFileTime,
  FileTimeUnchanged,  // the four file-time modes, 0 to 3
  FileTimeCreation,
  FileTimeModification,
  FileTimeAll,
  PreviousPhoto,
  NextPhoto,
  ViewDetails,
  CopyToClipboard,
  // Takes back the last rename run of the listed folder (its journal).
  UndoLastRename,
  // The mask, keyword and counter dialogs (mask_commands.cpp).
  EditMask,
  EditMaskList,
  EditKeywords,
  EditCounter,
};

// The file-time commands by mode (0 unchanged ... 3 all).
constexpr RenameCommand kFileTimeCommands[4] = {RenameCommand::FileTimeUnchanged, RenameCommand::FileTimeCreation,
                                                RenameCommand::FileTimeModification, RenameCommand::FileTimeAll};
// The colour commands in legend order (ListColorIndex).
constexpr RenameCommand kColourCommands[5] = {RenameCommand::ListedColour, RenameCommand::RenamedColour,
                                              RenameCommand::SelectedTimeColour, RenameCommand::DuplicateRootColour,
                                              RenameCommand::DuplicateColour};

// The items of the list's context menu, made each time it opens.
enum class ContextCommand { PortableData, MaskSpec, AppliedMask, EditApplied, Delete };

// The five list colours in legend order: listed, renamed, selected time, duplicate root, duplicate.
enum ListColorIndex : int { kColorListed, kColorRenamed, kColorSelectedTime, kColorDuplicateRoot, kColorDuplicate };

class CRenameFileView : public QWidget {
  Q_OBJECT

 public:
  // host may be null (the view then decides alone, see RenameViewHost).
  CRenameFileView(CLorvexandrinEngine& engine, CSQLite& sqlite, Prompts& prompts, CDockablePreview* preview,
                  RenameViewHost* host = nullptr, QWidget* parent = nullptr);
  ~CRenameFileView() override;

  // The settings reads and the form's filling, once.
  void OnInitialUpdate();
  // The refresh cycle with the form around it: 0 lists, 1 renames the selected rows, 2 all.
  bool RefreshList(int mode);
  void UpdatePaths();
  // Lists the folder typed or pasted in the source path field, as a tree click would.
  void ListTypedSource();

  // Commands (ribbon buttons and menus share these actions).
  QAction* Command(RenameCommand id) const { return commands_.Get(id); }
  const CommandTable<RenameCommand>& Commands() const { return commands_; }
  void RunCommand(RenameCommand id) { commands_.Run(id); }
  void UpdateCommandStates();

  // The thumbnail mode (0 none, 1 raw, 2 high resolution), kept by the list model.
  int ThumbNailMode() const { return model_->ThumbnailDisplayType(); }
  // Chooses it, stores it and reads the folder again.
  void SetThumbNailMode(int mode);
  // The "UseThumbnailCache" setting: thumbnails shared with file managers.
  bool UseThumbnailCache() const;
  void SetListColor(int which, const QColor& color);
  void ResetColors();
  QColor ListColor(int which) const;
  // The palette of a colour command, made on first use.
  CColourPaletteMenu* ColourMenu(int which);
  void EditSettings();
  void EditSelectionFilter();
  void EditDuplicateHandling();
  void ToggleDuplicateSuffixMode();
  // "Include Sub-Folders": stores the choice and reads the folder again.
  void ToggleSubFolders();
  void ChooseThumbNailMode();
  void ChooseFileTimeMode();
  void PreviousPhoto();
  void NextPhoto();
  // Shows the row in the preview pane (the selected row's preview).
  void PreviewRow(int row);
  // The file of a row: in the source folder, else already renamed into the rename path; empty when neither.
  // The view shows only files that exist; a stale row is reported, never guessed.
  std::string LocateRowFile(int row) const;
  // The context menu as it would open now; null when no row is selected.
  std::unique_ptr<QMenu> BuildContextMenu();

  RenameListModel& Model() { return *model_; }
  CRenameFileListCtrl* List() const { return list_; }
  QComboBox* MaskBox() const { return maskBox_; }
  CDockablePreview* Preview() const;
  ThumbnailMaker& Thumbnails() { return *thumbnails_; }
  QLabel* Swatch(int which) const { return swatches_[static_cast<size_t>(which)]; }
  QLineEdit* SourcePathField() const { return sourcePath_; }
  QLineEdit* RenamePathField() const { return renamePath_; }
  CImgReadProgressDlg* ProgressDialog() const;
  // True while a list run goes on or a show event's run is about to start.
  bool ListRunPending() const { return running_ || showRefresh_.isActive(); }
  // True while the listed folder is followed for changes.
  bool FolderWatched() const { return watch_.Watching(); }
  // How long the listed folder must stay quiet after a change before it is read again.
  void SetWatchSettleMs(int ms) { watchSettle_.setInterval(ms); }
  // True while a change was seen and the folder has not been read again yet.
  bool WatchChangePending() const { return watchSettle_.isActive(); }
  // Reads the changed folder again (what the quiet period's end does).
  void ReadChangedFolder();

  // The row previewed last; -1 when none.
  int CurrentRow() const { return currentRow_; }
  bool RereadRequested() const { return model_->RereadRequested(); }
  void RequestReread() { model_->RequestReread(); }
  // The details view closes: the next show keeps the list as it is, selection included.
  void KeepListOnNextShow() { skipNextRefresh_ = true; }
  // The next folder read selects the row of this file name (the photo the program was opened with).
  void SelectAfterRead(std::string fileName) { selectAfterRead_ = std::move(fileName); }
  // The local copy through which a device row is previewed.
  const DevicePreviewCopy& DeviceCopy() const { return *deviceCopy_; }

 signals:
  void CounterChanged(const QString& text);
  void DetailsRequested(const QString& path);
  void CommandStatesChanged();
  // A list or rename run has ended (the read's event pumping with it).
  void ListRunEnded();
  // A file of a folder read was listed (tests press the skip button here).
  void FileListed(int index);

 public slots:
  void ApplyMask() { RefreshList(RunList); }
  void RenameSelected() { RefreshList(RunRenameSelected); }
  void RenameAll() { RefreshList(RunRenameAll); }
  void ChooseRenameTypeCommand(int type);
  void BrowseRenamePath();
  void ViewDetails();
  void CopyToClipboard();
  void DeleteSelected();
  void UndoLastRename();
  // The mask, keyword and counter dialogs and what the view does after them.
  void EditMask();
  void EditMaskList();
  void EditKeywords();
  void EditCounter();
  void ViewMaskSpec();
  void ViewAppliedMask(bool editable);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool readUsesThumbnailCache_ = true;  // "UseThumbnailCache", read once per folder read
  void BuildForm();
  void FillMaskBox(const std::string& mask);
  void BuildCommands();
  void ChooseColor(int which);
  // The rotation option of the host; without one, pictures are turned.
  bool AutoRotate() const;
  // Copies a device row's object to a temporary file for the preview; empty when it cannot.
  std::string PrepareDevicePreview(int row);
  void OnFileRead(const OpenedPhoto& photo, RenameListRow& row, int index);
  void OnCurrentRowChanged(int row);
  // A question of the run is about to be shown, or was answered.
  void BeforeQuestion();
  void AfterQuestion();
  void ShowContextMenu(const QPoint& globalPos);
  // Selects and previews a row found by PreviousPhoto/NextPhoto; -1 does nothing.
  void ShowPhotoRow(int target);
  // A change reported by the folder watch, on this object's thread.
  void OnWatchReport(int action);
  // Whether the listed folder's last run can be taken back, read from its journal.
  void RefreshUndoState();

  CLorvexandrinEngine& engine_;
  CSQLite& sqlite_;
  Prompts& prompts_;
  RenameViewHost* host_ = nullptr;
  std::unique_ptr<DevicePreviewCopy> deviceCopy_;
  int currentRow_ = -1;
  bool skipNextRefresh_ = false;
  std::string selectAfterRead_;
  // The prompts the list's runs ask through: a question puts the read's progress dialog aside.
  std::unique_ptr<ReadPrompts> runPrompts_;
  int questionsOpen_ = 0;
  DatabaseKeywordSource keywords_;
  std::unique_ptr<RenameListModel> model_;
  std::unique_ptr<ThumbnailMaker> thumbnails_;
  QPointer<CDockablePreview> preview_;
  CRenameFileListCtrl* list_ = nullptr;
  QComboBox* maskBox_ = nullptr;
  QLineEdit* sourcePath_ = nullptr;
  QLineEdit* renamePath_ = nullptr;
  std::array<QLabel*, 5> swatches_{};
  std::array<QPointer<CColourPaletteMenu>, 5> colourMenus_{};
  CommandTable<RenameCommand> commands_{this, [this] { UpdateCommandStates(); }};
  QPointer<CImgReadProgressDlg> progress_;
  // When the folder read last let the event loop run, and how often it does.
  static constexpr int kReadPumpMs = 30;
  QElapsedTimer readPump_;
  std::unique_ptr<ReadInputGate> readGate_;  // while the read's progress dialog is up
  // The list run a show event asks for: one at most, however many show events
  // come (the program's start shows the view three times), and none once a
  // list run has begun, which would select the first row again under the user.
  QTimer showRefresh_;
  // Restarted by every change another program makes: a folder in the middle
  // of a bulk change is read once it has settled, not at its first file.
  QTimer watchSettle_;
  bool initialising_ = true;
  bool running_ = false;
  bool initialised_ = false;
  bool undoable_ = false;
  // Last: it is stopped before anything its reports use goes away.
  FolderWatch watch_;
};

}  // namespace lx::gui
