#include "rename/run/rename_run.h"

#include <cerrno>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/partial_files.h"
#include "platform/paths.h"
#include "platform/run_lock.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "platform/times.h"
#include "rename/companions/companion_run.h"
#include "rename/run/rename_executor.h"
#include "rename/list/rename_list.h"
#include "rename/run/rename_outline.h"
#include "rename/run/rename_path.h"
#include "rename/run/rename_plan.h"
#include "rename/options/rename_settings.h"
#include "rename/run/run_counter.h"
#include "rename/journal/run_journal.h"
#include "storage/settings_store.h"

namespace lx {

namespace {

// How long a run waits for another run on the same folders before refusing.
constexpr int kRunLockWaitMs = 2000;

// Renames the rows in a safe order. In-place renames (simple and backup) are
// ordered so that a name is freed before it is taken, cycles going through a
// parking name; copies into the target folder go in list order. Each row is
// renamed in its own sub-folder, and its backup or copy goes to the same
// sub-folder of the rename path. Returns the number of rows a stopped run
// did not reach.
int RunRows(RenameListModel& list, RenameExecutor& executor, const std::vector<int>& indices,
             const std::string& sourcePath, const std::string& renamePath) {
  const int renameType = list.Engine().CurrentRenameType();
  std::vector<RenameListRow*> rows = GroupRunRows(list.Rows(), indices);
  std::vector<PlanStep> steps;
  if (renameType == SimpleRename || renameType == BackupRename) {
    std::vector<PlannedRename> renames;
    for (const RenameListRow* row : rows)
      renames.push_back({row->subFolder + row->data.FileName, row->subFolder + row->data.NewName});
    steps = OrderRenames(renames);
  } else {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) steps.push_back({i, false});
  }

  std::vector<std::string> parked(rows.size());
  int done = 0;
  int notReached = 0;
  for (const PlanStep& step : steps) {
    if (executor.Stopped()) {
      if (!step.park) ++notReached;
      continue;
    }
    RenameListRow& row = *rows[static_cast<size_t>(step.index)];
    std::string& parking = parked[static_cast<size_t>(step.index)];
    const std::string folder = sourcePath + row.subFolder;
    const std::string original = folder + row.data.FileName;
    if (step.park) {
      const std::string name = ParkingName(row.data.FileName);
      if (int error = executor.MoveAside(original, folder + name, folder + row.data.NewName); error == 0) {
        parking = name;
        LogFormat("File '%s' Moved to '%s' to Free its Name for Another File", original.c_str(),
                  (folder + name).c_str());
        ParkCompanions(executor, row, folder);
      } else {
        // The renames of its cycle now fail on a taken name: say what really went wrong.
        LogFormat("Error Moving File %s to %s%s", original.c_str(), (folder + name).c_str(),
                  FormatSystemError(error).c_str());
      }
      continue;
    }
    const int before = executor.RenamedCount();
    const std::vector<RenameListRow*> members = MemberRowsOf(list.Rows(), row);
    executor.RenameListedFile(row, folder, renamePath + row.subFolder, parking);
    if (executor.RenamedCount() != before) FollowCompanionRows(members, renameType);
    if (executor.RenamedCount() == before) UnparkCompanions(executor, row, folder);
    if (!parking.empty() && executor.RenamedCount() == before) {
      // Its rename failed: give the file its own name back where it is still free.
      const std::string parkedFile = folder + parking;
      if (int error = executor.MoveAside(parkedFile, original, {}); error == 0)
        LogFormat("File '%s' Moved Back to '%s'", parkedFile.c_str(), original.c_str());
      else
        LogFormat("File '%s' Kept under this Name: it Cannot Move Back to '%s'%s", parkedFile.c_str(), original.c_str(),
                  FormatSystemError(error).c_str());
    }
    if (list.onProgress) list.onProgress(++done, static_cast<int>(rows.size()), folder);
  }
  // A stopped run leaves no photo under a parking name: each goes back to its own.
  if (!executor.Stopped()) return 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string parkedFile = sourcePath + parked[i];
    if (parked[i].empty() || !PathExists(parkedFile)) continue;
    const std::string original = sourcePath + rows[i]->data.FileName;
    int error = executor.MoveAside(parkedFile, original, {});
    // The journal that stopped the run may refuse this too; the file still goes home.
    if (error == ECANCELED) error = RenameNoReplace(parkedFile, original);
    if (error == 0)
      LogFormat("File '%s' Moved Back to '%s'", parkedFile.c_str(), original.c_str());
    else
      LogFormat("File '%s' Kept under this Name: it Cannot Move Back to '%s'%s", parkedFile.c_str(), original.c_str(),
                FormatSystemError(error).c_str());
  }
  return notReached;
}

// The sub-folders of the rows a run in this mode renames, each once, in list
// order; "" (the folders themselves) first.
std::vector<std::string> RowSubFolders(RenameListModel& list, int mode) {
  std::vector<std::string> folders{""};
  std::unordered_set<std::string> seen{""};
  for (int i = 0; i < list.RowCount(); ++i) {
    const RenameListRow& row = *list.Row(i);
    if (mode == RunRenameSelected && !row.selected) continue;
    if (seen.insert(row.subFolder).second) folders.push_back(row.subFolder);
  }
  return folders;
}

// Another program may have renamed or removed listed files since the list was
// read: a run over such a list would fail file after file. It is refused whole
// and the folder is listed again, so that the user renames what is there.
bool ListedFilesStillThere(RenameListModel& list, int mode, const std::string& sourcePath, Prompts& prompts) {
  int missing = 0;
  std::string first;
  for (int i = 0; i < list.FileCount() && i < list.RowCount(); ++i) {
    const RenameListRow& row = *list.Row(i);
    if (mode == RunRenameSelected && !row.selected) continue;
    // A row this program renamed already has its own handling ("Already Processed ?").
    if (row.data.StateFlags & RowRenamed) continue;
    const std::string path = sourcePath + row.subFolder + row.data.FileName;
    if (PathExists(path)) continue;
    if (missing++ == 0) first = path;
  }
  if (missing == 0) return true;
  LogFormat("%d Listed File%sNo Longer in the Source Folder (First: %s) ... Nothing Renamed !!!", missing,
            PluralS(missing), first.c_str());
  prompts.ShowWarning(StrFormat("%d Listed File%sNo Longer in the Source Folder (First: %s) !!! Nothing was Renamed: "
                                "the Folder is Listed Again, Please Check the New List before Renaming ...",
                                missing, PluralS(missing), first.c_str()),
                      kAppTitle);
  list.RequestRereadAfterRun();
  return false;
}

}  // namespace

std::optional<RenameRunResult> RenameRun(RenameListModel& list, int mode) {
  CLorvexandrinEngine& engine = list.Engine();
  Prompts& prompts = list.GetPrompts();
  const std::string sourcePath = engine.SourcePath();
  // Every path below is the folder plus a name: make sure the folder ends with "/".
  const std::string renamePath = engine.RenamePath().empty() ? std::string() : WithTrailingSlash(engine.RenamePath());
  if (sourcePath.empty() || renamePath.empty()) return std::nullopt;
  if (list.ZipSourceCheck(sourcePath)) return std::nullopt;
  if (!ListedFilesStillThere(list, mode, sourcePath, prompts)) return std::nullopt;

  const int renameType = engine.CurrentRenameType();
  if (RenameTypeCommandText(renameType)[0] == '\0') {
    // Not one of the four types: no row would do anything, and that is no success.
    prompts.ShowWarning(RenameTypeOutlineText(renameType), kAppTitle);
    return std::nullopt;
  }
  if (renameType != SimpleRename) {
    // Copying into the source folder and deleting the source there could
    // remove the very file just written.
    if (renameType == TargetRenameDelete && SameFolder(sourcePath, renamePath)) {
      prompts.ShowWarning(kTargetDeleteIntoSourceText, kAppTitle);
      return std::nullopt;
    }
    if (!EnsureRenameDirectory(renamePath, prompts, RowSubFolders(list, mode))) return std::nullopt;
  }

  // Another run of this program on these folders would interleave with ours.
  RunLock lock;
  std::vector<std::string> lockedFolders{sourcePath};
  if (renameType != SimpleRename) lockedFolders.push_back(renamePath);
  std::string busyFolder;
  if (int error = lock.Acquire(lockedFolders, kRunLockWaitMs, busyFolder); error != 0) {
    prompts.ShowWarning(
        error == EWOULDBLOCK
            ? StrFormat("Folder %s is Being Renamed by Another Run of %s ... Please Try Again Later !!!",
                        busyFolder.c_str(), kAppTitle)
            : StrFormat("Unable to Lock Folder %s%s", busyFolder.c_str(), FormatSystemError(error).c_str()),
        kAppTitle);
    return std::nullopt;
  }
  for (const std::string& folder : lockedFolders)
    for (const std::string& sub : RowSubFolders(list, mode))
      for (const std::string& stale : RemoveStalePartials(folder + sub))
        LogFormat("Partial Copy '%s' Left by an Interrupted Run Removed", stale.c_str());

  // No journal, no run: a run that could not be taken back or repaired is not started.
  const std::string mask = list.MaskText();
  const int fileTimeChange = CurrentFileTimeChange(engine, list);
  RunJournal journal;
  if (int error = journal.Open({{},
                                static_cast<long long>(NowSeconds()),
                                renameType,
                                sourcePath,
                                renamePath,
                                mask,
                                ProgramVersionText(),
                                {},
                                fileTimeChange});
      error != 0) {
    prompts.ShowWarning(StrFormat("Unable to Write the Rename Journal in %s%s ... Nothing Renamed !!!",
                                  JournalFolder().c_str(), FormatSystemError(error).c_str()),
                        kAppTitle);
    return std::nullopt;
  }

  if (list.stopWatch) list.stopWatch();
  const auto t0 = TickCountMs();
  SettingsStore& settings = engine.Settings();
  LogFormat("Starting File Renaming with Mask '%s'", mask.c_str());

  std::vector<int> indices;
  if (mode == RunRenameSelected) {
    indices = list.SelectedRows();
  } else {
    for (int index = 0; index < list.RowCount(); ++index) indices.push_back(index);
  }
  // The stored counter is the truth: it may have been set by hand, or taken by
  // another run, since the engine read it.
  const RunCounterTake take = NameRowsAndTakeCounter(list, mode, indices, sourcePath, renamePath);
  if (!take.ok) {
    journal.Finish();
    prompts.ShowWarning(take.refusal, kAppTitle);
    if (list.startWatch) list.startWatch();
    return std::nullopt;
  }

  RenameExecutor executor(engine, prompts, fileTimeChange, list.FilePathDisplayType());
  executor.SetJournal(&journal);
  const int notReached = RunRows(list, executor, indices, sourcePath, renamePath);
  journal.Finish();
  ReturnUnusedCounter(list, take, executor.HighestCounterUsed());
  if (executor.JournalFailed())
    prompts.ShowWarning(
        "The Rename Journal Cannot be Written ... Renaming Stopped so that the Run Can Still be Undone !!!", kAppTitle);
  else if (executor.Stopped())
    prompts.ShowWarning(
        "The Picture Counter Cannot be Stored in the Settings File ... Renaming Stopped so that No Counter is Used "
        "Twice !!!",
        kAppTitle);
  const int renamedCount = executor.RenamedCount();
  // A stopped run did not do its remaining rows either.
  const int failedCount = executor.FailedCount() + notReached;
  const int companionCount = executor.CompanionCount();

  const long long elapsed = static_cast<long long>(TickCountMs() - t0);
  LogFormat("%d File%sRenamed (out of %d File%s) in %lld msec. using Mask %s ...", renamedCount, PluralS(renamedCount),
            list.FileCount(), PluralS(list.FileCount()), elapsed, mask.c_str());
  if (failedCount > 0)
    LogFormat("%d File%sNot Renamed as Listed: See the Error Lines Above ...", failedCount, PluralS(failedCount));
  if (companionCount > 0)
    LogFormat("%d Companion File%sRenamed with their Photos ...", companionCount, PluralS(companionCount));
  const RenameRunResult result{list.FileCount(),   renamedCount, failedCount,
                               executor.Stopped(), elapsed,      companionCount};

  if (settings.GetNumber(setting::kShowRenameOutline) != 0) {
    RenameOutline outline{list.FileCount(), renamedCount,   mask,        renameType,
                          sourcePath,       renamePath,     elapsed,     companionCount,
                          failedCount,      executor.FirstFailure()};
    prompts.ShowRenameOutline(BuildRenameOutlineBody(outline));
  }
  if (list.startWatch) list.startWatch();
  return result;
}

}  // namespace lx
