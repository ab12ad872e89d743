/*
 * Keeps the rows of the rename list and builds them: a folder tree is read on worker threads into
 * rows in list order, each row's new name comes from the mask, and the list is then checked for
 * equal names, companion groups and names already taken. RefreshList is the entry point. It stores
 * the mask and paths and parses the mask, then hands a folder list to ListRun, a folder rename to
 * RenameRun and a device source to DeviceListRun. runCounter_ is loaded from the stored picture
 * counter and passed to each row's evaluation in list order. selectedRow_ follows every insertion,
 * deletion and swap, and the other methods give the view its texts, colors, selection and sort.
 */
#include "rename/list/rename_list.h"

#include <algorithm>
#include <unordered_set>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "engine/engine.h"
#include "imaging/clock_correction.h"
#include "imaging/exif_access.h"
#include "masks/keyword_source.h"
#include "platform/file_ops.h"
#include "platform/ordered_work.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "rename/options/clock_settings.h"
#include "rename/companions/companion_files.h"
#include "rename/device/device_list_run.h"
#include "rename/list/duplicate_names.h"
#include "rename/run/rename_run.h"
#include "rename/list/source_folder.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"

namespace lx {

// One heading per list column, indexed by column number.
const char* const kListColumnHeadings[kListColumnCount] = {"Current File Name", "Renamed File Name ",
                                                           "File Date & Time", "Exif Date & Time", "Comments"};
// Becomes the list's placeholder line when ZipSourceCheck finds a zip source.
const char* const kZipNothingToDisplay = "There is Nothing to Display (Zip File Encountered)";

namespace {

// The view and the sort both use this text, so rows sort by exactly what they show; an unknown
// column gives an empty text.
std::string CellText(const RenameListRow& row, int column, int filePathDisplayType) {
  switch (column) {
    case ColumnCurrentName:
      // With sub-folders the name alone could be any of several files: the path below the listed folder.
      return filePathDisplayType != 0 ? row.data.FilePath : row.subFolder + row.data.FileName;
    case ColumnNewName:
      return row.newNameText;
    case ColumnFileDate:
      return row.fileDateText;
    case ColumnExifDate:
      return row.exifDateText;
    case ColumnComments:
      return row.comments;
    default:
      return {};
  }
}

// The record's path, names and file times; false when the file's status cannot be read.
bool FillFileRecord(CRenameFileData& data, const std::string& path, const std::string& name, const std::string& title,
                    const std::string& ext, int fileDateSource) {
  // Every field is filled even when the status cannot be read, so a caller that ignores the result
  // still has the path and names; the times then come from times as ReadFileStatusTimes left it.
  data.FilePath = path;
  data.FileName = name;
  data.FileTitle = title;
  data.FileExt = ext;
  FileStatusTimes times;
  const bool ok = ReadFileStatusTimes(path, times);
  data.CreationTime = times.creation;
  data.ModificationTime = times.modification;
  data.AccessTime = times.access;
  // Rebuilt from its local fields, so a time in a daylight-saving change is
  // the one the user sees in the list.
  const TimeT fileDate = FileDateOf(times, fileDateSource);
  data.FileDate = fileDate;
  // When the date cannot be split into local fields, or the rebuild fails, FileDate keeps the raw
  // file date.
  if (auto local = ToLocal(fileDate)) {
    if (auto rebuilt = MakeLocalTime(local->year, local->month, local->day, local->hour, local->minute, local->second))
      data.FileDate = *rebuilt;
  }
  return ok;
}

// What a worker reads of one file: everything of its record that does not
// depend on the other rows, and the opened photo for the per-file callback.
struct FileRead {
  CRenameFileData data;
  // Emptied on the worker when no thumbnail will be made; otherwise handed to onFileRead and
  // closed in show.
  OpenedPhoto photo;
};

}  // namespace

// Delegates with the engine's active mask.
RenameListModel::RenameListModel(CLorvexandrinEngine& engine, Prompts& prompts, KeywordSource& keywords)
    : RenameListModel(engine, prompts, keywords, engine.ActiveMask()) {}

RenameListModel::RenameListModel(CLorvexandrinEngine& engine, Prompts& prompts, KeywordSource& keywords,
                                 CMaskData& mask)
    : engine_(engine), prompts_(&prompts), keywords_(&keywords), mask_(mask) {}

// An invalid stored suffix mask leaves the engine's mask as it was, after SetDuplicateSuffix shows
// its message.
void RenameListModel::LoadViewSettings() {
  SettingsStore& settings = engine_.Settings();
  std::string suffix = settings.GetText(setting::kDuplicateSuffix);
  SetDuplicateSuffix(engine_, suffix, prompts_);
  suffixIncludesRoot_ = settings.GetNumber(setting::kDuplicateFiles) != 0;
  filePathDisplayType_ = static_cast<int>(settings.GetNumber(setting::kFilePathDisplayType));
  thumbnailDisplayType_ = static_cast<int>(settings.GetNumber(setting::kThumbNailDisplayType));
  colors_.listed = settings.GetNumber(setting::kListedFileColor);
  colors_.renamed = settings.GetNumber(setting::kRenamedFileColor);
  colors_.selectedTime = settings.GetNumber(setting::kSelectedTimeColor);
  colors_.duplicateRoot = settings.GetNumber(setting::kDuplicateRootColor);
  colors_.duplicate = settings.GetNumber(setting::kDuplicateColor);
}

std::uint32_t RenameListModel::OnGetCellTextColor(int index, int column) const {
  // An index outside the list is colored as a plain listed row.
  const std::uint32_t flags =
      (index >= 0 && index < RowCount()) ? rows_[static_cast<size_t>(index)].data.StateFlags : RowListed;
  switch (column) {
    case ColumnCurrentName:
    case ColumnNewName:
      return (flags & RowRenamed) ? colors_.renamed : colors_.listed;
    case ColumnFileDate:
      return (flags & RowFileTimeUsed) ? colors_.selectedTime : colors_.listed;
    case ColumnExifDate:
      return (flags & RowExifTimeUsed) ? colors_.selectedTime : colors_.listed;
    case ColumnComments:
      // RowDuplicateRoot is tested first, so it wins when a row carries both duplicate flags.
      if (flags & RowDuplicateRoot) return colors_.duplicateRoot;
      return (flags & RowDuplicate) ? colors_.duplicate : colors_.listed;
    default:
      return colors_.listed;
  }
}

// Null for any index outside the list, so callers test the pointer rather than the index.
RenameListRow* RenameListModel::Row(int index) {
  if (index < 0 || index >= RowCount()) return nullptr;
  return &rows_[static_cast<size_t>(index)];
}

std::string RenameListModel::ColumnText(int index, int column) const {
  if (index < 0 || index >= RowCount()) return {};
  return CellText(rows_[static_cast<size_t>(index)], column, filePathDisplayType_);
}

void RenameListModel::SetRowSelected(int index, bool selected) {
  if (RenameListRow* row = Row(index)) row->selected = selected;
}

// Indices come out in ascending list order.
std::vector<int> RenameListModel::SelectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[static_cast<size_t>(i)].selected) out.push_back(i);
  return out;
}

// Moves the single current row: the previous current row loses its selected mark, while other
// marked rows keep theirs. Asking for the current row returns at once, even when it is -1; an
// index outside the list returns -1 and changes nothing.
int RenameListModel::SelectRow(int index) {
  if (index == selectedRow_) return index;
  if (index < 0 || index >= RowCount()) return -1;
  if (RenameListRow* previous = Row(selectedRow_)) previous->selected = false;
  rows_[static_cast<size_t>(index)].selected = true;
  selectedRow_ = index;
  return index;
}

// Keeps selectedRow_ on the same row: a deleted current row leaves none, and a current row below
// the deleted one moves up by one.
void RenameListModel::DeleteRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  rows_.erase(rows_.begin() + index);
  if (selectedRow_ == index)
    selectedRow_ = -1;
  else if (selectedRow_ > index)
    --selectedRow_;
  fileCount_ = RowCount();
}

// fileCount_ is left as it is; the callers set it themselves.
void RenameListModel::ClearRows() {
  rows_.clear();
  placeholderLine_.clear();
  selectedRow_ = -1;
}

// An index outside 0..RowCount appends. The row is inserted before it is filled, and selectedRow_
// moves down when the insertion is at or above it; a row whose file status cannot be read is kept.
int RenameListModel::AddFileRow(int index, const std::string& path) {
  if (index < 0 || index > RowCount()) index = RowCount();
  const PathParts parts = SplitPath(path);
  rows_.insert(rows_.begin() + index, RenameListRow{});
  if (selectedRow_ >= index) ++selectedRow_;
  FillFileRow(index, path, parts.title + parts.ext, parts.title, parts.ext);
  return index;
}

bool RenameListModel::FillFileRow(int item, const std::string& path, const std::string& name, const std::string& title,
                                  const std::string& ext) {
  RenameListRow* row = Row(item);
  if (!row) return false;
  return FillFileRecord(row->data, path, name, title, ext, fileDateSource_);
}

// newNameText is reset to NewName, so any suffix or copy note set on it earlier is replaced; the
// list checks must run after this.
void RenameListModel::RefreshRow(int item) {
  RenameListRow* row = Row(item);
  if (!row) return;
  row->data.StateFlags |= RowListed;
  row->fileDateText = FormatDateText(row->data.FileDate);
  row->exifDateText = FormatExifDateText(row->data);
  row->newNameText = row->data.NewName;
}

// No bounds check: callers pass indices inside the list.
void RenameListModel::RecomputeRow(int index) {
  RenameListRow& row = rows_[static_cast<size_t>(index)];
  // A file that moves with its group's photo takes the photo's name and
  // number: it uses up no counter value of its own, and shows the photo's.
  int scratch = runCounter_;
  // When several rows match, the last one in the list sets scratch; a photo with CounterValue 12
  // gives scratch 11.
  if (!row.companionOf.empty())
    for (const RenameListRow& other : rows_)
      if (other.data.FileName == row.companionOf && other.subFolder == row.subFolder && !other.companions.empty() &&
          other.data.CounterValue > 0)
        scratch = other.data.CounterValue - 1;
  // Only a companion is evaluated against scratch, a local copy, so whatever the evaluation does
  // to that counter stays off runCounter_.
  mask_.EvaluateRow(row.data, row.companionOf.empty() ? runCounter_ : scratch, maskChanged_, *prompts_, *keywords_);
  RefreshRow(index);
}

// Nothing happens unless some row belongs to a companion group and the mask holds a picture
// counter element.
void RenameListModel::NumberGroupsOnce(int runStart, const std::string& sourcePath, const std::string& renamePath) {
  const bool grouped =
      std::any_of(rows_.begin(), rows_.end(), [](const RenameListRow& row) { return !row.companionOf.empty(); });
  // SpecCount is capped at kMaxMaskElements, so the search stays within Specs.
  const int count = std::min(mask_.SpecCount, kMaxMaskElements);
  const bool counted = std::any_of(mask_.Specs.begin(), mask_.Specs.begin() + count,
                                   [](const CMaskAttr& spec) { return spec.SpecType == SpecPictureCounter; });
  if (!grouped || !counted) return;
  // The rows were numbered before their groups were known: number them again
  // from the run's start, the texts of every other element kept as they are.
  runCounter_ = runStart;
  // maskChanged_ is cleared for the renumbering and restored afterwards, so the caller's state is
  // unchanged.
  const bool maskChanged = maskChanged_;
  maskChanged_ = false;
  for (int i = 0; i < RowCount(); ++i) RecomputeRow(i);
  maskChanged_ = maskChanged;
  // The new names changed, so the duplicate marks and collision notes are made again.
  MarkDuplicateNames(sourcePath, renamePath);
}

// Nothing happens without a source. The order matters: groups are formed first, MarkDuplicates
// clears every comment before marking, and CheckTargetCollisions and CheckCompanionGroups then add
// their notes for the suffixed names.
void RenameListModel::MarkDuplicateNames(const std::string& sourcePath, const std::string& renamePath) {
  if (engine_.CurrentSourceKind() == SourceKind::None) return;
  const int renameType = engine_.CurrentRenameType();
  const bool inPlace = renameType == SimpleRename || renameType == BackupRename;
  // In-place renames look for taken names in the source folder; the other types look in the rename
  // path.
  const std::string folder = WithTrailingSlash(inPlace ? sourcePath : renamePath);
  std::unordered_set<std::string> listed;
  // Only in-place renames exclude listed files; for the other types every existing file in the
  // rename path counts as taken.
  if (inPlace)
    for (const auto& row : rows_) listed.insert(row.subFolder + row.data.FileName);
  // A suffixed name must not land on a file outside the list; a listed file's
  // name is free or taken by its own row's new name, which the marking knows.
  // inFolder is the row's sub-folder + the name.
  auto nameTaken = [&](const std::string& inFolder) {
    return !listed.count(inFolder) && PathExists(folder + inFolder);
  };
  // Companion grouping is done for folder sources only.
  const bool groups = engine_.CurrentSourceKind() == SourceKind::Folder;
  if (groups)
    GroupCompanions(rows_, static_cast<int>(engine_.Settings().GetNumber(setting::kCompanionFiles)),
                    engine_.Settings().GetText(setting::kCompanionExtensions));
  MarkDuplicates(rows_, engine_.SuffixMask(), suffixIncludesRoot_, nameTaken);
  CheckTargetCollisions(rows_, renameType, sourcePath, renamePath);
  if (groups) CheckCompanionGroups(rows_, renameType, renamePath);
}

// The test runs on the upper-cased path, so "Trip.zip" and "TRIP.ZIP/x" both match; a match
// empties the list and shows the placeholder line instead.
bool RenameListModel::ZipSourceCheck(const std::string& sourcePath) {
  if (ToUpperAscii(sourcePath).find(".ZIP") == std::string::npos) return false;
  LogFormat("Zip File Encountered (%s) !!! No Files Listed in %s ...", sourcePath.c_str(), kAppTitle);
  ClearRows();
  fileCount_ = 0;
  placeholderLine_ = kZipNothingToDisplay;
  return true;
}

// Returns the new row count, or 0 when the tree cannot be listed. reading_, and listingBusy_ on
// success, stay set until RefreshList resets them.
int RenameListModel::ReadSourceFolder(const std::string& folder, const std::string& renamePath) {
  listingBusy_ = true;
  ClearRows();
  // root ends with a slash, so root + subFolder + name forms each file's path.
  const std::string root = WithTrailingSlash(folder);
  FolderTreeListing listing;
  if (!ListFolderTree(root, engine_.ListingDepth(), listing)) {
    listingBusy_ = false;
    return 0;
  }
  reading_ = true;
  const SelectionFilter filter = engine_.Filter();
  // Entries that are not regular files are logged only when the selection filter would have
  // matched their path.
  for (const std::string& name : listing.skipped) {
    const std::string path = root + name;
    if (filter.Matches(path)) LogFormat("File '%s' Skipped: Not a Regular File ...", path.c_str());
  }
  for (const std::string& sub : listing.linkedFolders)
    LogFormat("Folder '%s' Skipped: a Link to a Folder is Not Followed ...", (root + sub).c_str());
  for (const std::string& sub : listing.unreadable)
    LogFormat("Folder '%s' Skipped: it Cannot be Read ...", (root + sub).c_str());

  // Backups and copies go below the rename path, which may lie in the tree
  // (the default "Backup/" and "Target/" folders do): they are not photos to
  // rename again.
  std::string renameSub;
  const std::string renameFolder = renamePath.empty() ? std::string() : WithTrailingSlash(renamePath);
  // This applies only when the rename path lies strictly inside the root: with root "/p/" and
  // rename path "/p/Backup/", renameSub is "Backup/". A simple rename lists the tree whole.
  if (engine_.CurrentRenameType() != SimpleRename && renameFolder.size() > root.size() &&
      renameFolder.compare(0, root.size(), root) == 0) {
    renameSub = renameFolder.substr(root.size());
    if (std::find(listing.folders.begin(), listing.folders.end(), renameSub) != listing.folders.end())
      LogFormat("Folder '%s' Skipped: it is the Rename Path ...", renameFolder.c_str());
  }
  std::vector<const FolderTreeListing::File*> files;
  files.reserve(listing.files.size());
  for (const auto& file : listing.files) {
    // This is a prefix test, so sub-folders of the rename folder such as "Backup/old/" are left
    // out too; the filter is matched on the file name alone.
    if (!renameSub.empty() && file.subFolder.compare(0, renameSub.size(), renameSub) == 0) continue;
    if (filter.Matches(file.name)) files.push_back(&file);
  }
  // Counts only the kept files; it drives the progress numbers.
  const int total = static_cast<int>(files.size());
  rows_.reserve(files.size());

  // The files are read on several threads; rows, counters, callbacks and
  // progress follow here one by one in list order, exactly as a read of one
  // file after the other would give them.
  const int dateSource = fileDateSource_;
  // Decided once before the workers start, so every read agrees on whether photos stay open.
  const bool thumbnailsFromPhotos = onFileRead && thumbnailDisplayType_ != 0;
  // Runs on worker threads: it reads only this file, the copied date source and the clock and zone
  // settings, and writes only its own result.
  auto read = [&](int i) {
    const FolderTreeListing::File& file = *files[static_cast<size_t>(i)];
    const std::string path = root + file.subFolder + file.name;
    const PathParts parts = SplitPath(path);
    FileRead result;
    FillFileRecord(result.data, path, parts.title + parts.ext, parts.title, parts.ext, dateSource);
    result.photo = OpenPhoto(path);
    ReadExifData(&result.photo, result.data);
    if (clockCorrection_.Active()) ApplyClockCorrection(clockCorrection_, CameraModelOf(result.photo), result.data);
    if (tripZone_) ApplyTripZone(*tripZone_, result.data);
    // A photo that makes no thumbnail is closed here, on the thread whose
    // memory it holds, rather than on the one that keeps the rows in order.
    if (!thumbnailsFromPhotos || skipFileCallbacks.load()) result.photo = {};
    return result;
  };
  // Runs once per file in index order on a single thread, so rows_ grows in list order and
  // runCounter_ reaches the rows in that order.
  auto show = [&](int i, FileRead& result) {
    const FolderTreeListing::File& file = *files[static_cast<size_t>(i)];
    RenameListRow& row = rows_.emplace_back();
    const int item = RowCount() - 1;
    row.data = std::move(result.data);
    row.subFolder = file.subFolder;
    mask_.EvaluateRow(row.data, runCounter_, true, *prompts_, *keywords_);
    RefreshRow(item);
    // Once skipFileCallbacks is set, thumbnails are off for the rest of the list and onFileRead is
    // not called again; it is tested again after the callback, which may set it.
    if (skipFileCallbacks.load()) {
      thumbnailDisplayType_ = 0;
    } else if (onFileRead) {
      onFileRead(result.photo, row, item);
      if (skipFileCallbacks.load()) thumbnailDisplayType_ = 0;
    }
    result.photo = {};  // closed now, as a read of one file after the other would
    // Progress counts kept files, i + 1 of total, with the folder being read.
    if (onProgress) onProgress(i + 1, total, root + file.subFolder);
  };
  // The counter value before the first row, from which NumberGroupsOnce numbers again.
  const int runStart = runCounter_;
  // A readWorkers_ value above 0 sets the thread count; otherwise DefaultReadWorkers decides.
  ProduceInOrder<FileRead>(total, readWorkers_ > 0 ? readWorkers_ : DefaultReadWorkers(), read, show);
  // The duplicate check runs before the renumbering; NumberGroupsOnce repeats it when it
  // renumbers.
  MarkDuplicateNames(root, renamePath);
  NumberGroupsOnce(runStart, root, renamePath);
  return RowCount();
}

// Re-evaluates the listed rows without reading the folder. In the selected mode, selected rows are
// evaluated first; the second pass then skips them, the current row and every row already renamed,
// which keep their names.
int RenameListModel::ApplyRenamingMask(const std::string& sourcePath, const std::string& renamePath) {
  if (runMode_ == RunRenameSelected) {
    for (int i = 0; i < RowCount(); ++i)
      if (rows_[static_cast<size_t>(i)].selected) RecomputeRow(i);
    for (int i = 0; i < RowCount(); ++i) {
      const RenameListRow& row = rows_[static_cast<size_t>(i)];
      if (row.selected || i == selectedRow_ || (row.data.StateFlags & RowRenamed)) continue;
      RecomputeRow(i);
    }
  } else {
    for (int i = 0; i < RowCount(); ++i) RecomputeRow(i);
  }
  MarkDuplicateNames(sourcePath, renamePath);
  return RowCount();
}

// Returns false without both paths or for a zip source, and then neither watch callback runs. The
// counter, date source, clock correction and trip zone are read fresh, so each list uses the
// current settings.
bool RenameListModel::ListRun() {
  const std::string sourcePath = engine_.SourcePath();
  const std::string renamePath = engine_.RenamePath();
  if (sourcePath.empty() || renamePath.empty()) return false;
  if (ZipSourceCheck(sourcePath)) return false;
  if (stopWatch) stopWatch();
  const std::uint64_t t0 = TickCountMs();
  runCounter_ = static_cast<int>(GetPictureCounter(engine_.Settings()));
  fileDateSource_ = static_cast<int>(engine_.Settings().GetNumber(setting::kFileDateSource));
  clockCorrection_ = ReadClockCorrection(engine_.Settings());
  std::string zoneMessage;
  tripZone_ = ReadTripZone(engine_.Settings().GetText(setting::kNameTimeZone), zoneMessage);
  // A message from reading the zone is only logged; the run goes on.
  if (!zoneMessage.empty()) LogMessage(zoneMessage);
  LogFormat("Reading Directory '%s' with Selection Mask '%s' ...", sourcePath.c_str(), engine_.Filter().Text().c_str());
  // reReadFolder_ chooses between reading the folder again and re-evaluating the rows already
  // listed.
  if (reReadFolder_)
    fileCount_ = ReadSourceFolder(sourcePath, renamePath);
  else
    fileCount_ = ApplyRenamingMask(sourcePath, renamePath);
  // The first row becomes current; on an empty list nothing changes.
  SelectRow(0);
  const long long elapsed = static_cast<long long>(TickCountMs() - t0);
  LogFormat("%d File%sFound in %d msec. ...", fileCount_, PluralS(fileCount_), static_cast<int>(elapsed));
  if (startWatch) startWatch();
  return true;
}

// maskChanged_ is true only when the mask text differs from the one of the last refresh that ran
// to its end.
bool RenameListModel::RefreshList(int mode) {
  maskChanged_ = false;
  const std::string currentMask = maskText_;
  if (currentMask != previousMask_) maskChanged_ = true;
  runMode_ = mode;
  SettingsStore& settings = engine_.Settings();
  // The mask and both paths are stored before parsing, so they are saved even when the mask is
  // refused.
  settings.SetText(setting::kRenamingMask, currentMask);
  settings.SetText(setting::kSourcePath, engine_.SourcePath());
  settings.SetText(setting::kRenamePath, engine_.RenamePath());
  runCounter_ = static_cast<int>(GetPictureCounter(settings));
  if (const MaskParseResult parsed = mask_.ParseMask(currentMask); !parsed) {
    // The mask box keeps the text: the user hears it, reads why, and corrects it there.
    maskMessage_ = parsed.error;
    prompts_->Beep();
    prompts_->ShowWarning(maskMessage_, kAppTitle);
    return false;
  }
  maskMessage_.clear();
  // Any source kind other than a folder or a device gives false without a run; like a refused
  // mask, it leaves previousMask_ and the re-read flags as they were.
  if (engine_.CurrentSourceKind() != SourceKind::Folder && engine_.CurrentSourceKind() != SourceKind::Device) return false;

  bool result;
  if (engine_.CurrentSourceKind() == SourceKind::Folder && mode == RunList) {
    result = ListRun();
  } else if (engine_.CurrentSourceKind() == SourceKind::Folder) {
    const std::optional<RenameRunResult> run = RenameRun(*this, mode);
    // A failed rename run leaves a default RenameRunResult in lastRun_.
    lastRun_ = run.value_or(RenameRunResult{});
    result = run.has_value();
  } else {
    result = DeviceListRun(*this, mode);
  }

  listingBusy_ = false;
  reading_ = false;
  previousMask_ = currentMask;
  // A re-read asked for by this run happens on the next refresh only, and the request is then
  // cleared.
  reReadFolder_ = rereadAfterRun_;
  rereadAfterRun_ = false;
  maskChanged_ = false;
  return result;
}

// Shows the stored picture counter, not runCounter_ of the list being built.
std::string RenameListModel::CounterLabel() const {
  return StrFormat("Counter: %d", static_cast<int>(GetPictureCounter(engine_.Settings())));
}

// A high of -1 means the last row; a range outside the list is ignored, and an empty list sorts
// nothing. Each comparison builds the cell text again through CellText.
void RenameListModel::SortRows(int column, bool ascending, int low, int high) {
  if (high == -1) high = RowCount() - 1;
  if (low < 0 || high >= RowCount()) return;
  auto text = [&](int i) { return CellText(rows_[static_cast<size_t>(i)], column, filePathDisplayType_); };
  // A partition-exchange sort on the shown texts. Rows with equal texts are
  // never swapped. The smaller part is sorted by recursion and the larger
  // one by the loop, which keeps the stack shallow on any input.
  while (high > low) {
    // The pivot is copied as text, so swaps cannot change it; with low 0 and high 4 it is the text
    // of row 2.
    const std::string pivot = text((low + high) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      if (ascending) {
        while (lo < high && text(lo) < pivot) ++lo;
        while (hi > low && text(hi) > pivot) --hi;
      } else {
        while (lo < high && text(lo) > pivot) ++lo;
        while (hi > low && text(hi) < pivot) --hi;
      }
      if (lo <= hi) {
        // Equal texts stay in place, and both indices still advance.
        if (text(lo) != text(hi)) {
          std::swap(rows_[static_cast<size_t>(lo)], rows_[static_cast<size_t>(hi)]);
          // selectedRow_ follows its row through the swap.
          if (selectedRow_ == lo)
            selectedRow_ = hi;
          else if (selectedRow_ == hi)
            selectedRow_ = lo;
        }
        ++lo;
        --hi;
      }
    }
    // The parts low..hi and lo..high do not overlap.
    if (hi - low < high - lo) {
      if (low < hi) SortRows(column, ascending, low, hi);
      low = lo;
    } else {
      if (lo < high) SortRows(column, ascending, lo, high);
      high = hi;
    }
  }
}

// No range check here; an unknown column gives empty texts everywhere, so no row moves.
void RenameListModel::SortBy(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  SortRows(column, ascending);
}

// Out-of-range columns are ignored. A new column sorts ascending and clicking the sorted column
// again flips it: column 1 ascending, then 1 descending, then 2 ascending.
void RenameListModel::SortByColumnClick(int column) {
  if (column < 0 || column >= kListColumnCount) return;
  sortAscending_ = column != sortColumn_ || !sortAscending_;
  sortColumn_ = column;
  SortRows(column, sortAscending_);
}

}  // namespace lx
