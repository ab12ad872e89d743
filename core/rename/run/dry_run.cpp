#include "rename/run/dry_run.h"

#include <set>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "rename/list/duplicate_names.h"
#include "rename/list/rename_list.h"
#include "rename/run/rename_path.h"
#include "storage/picture_counter.h"

namespace lx {

const char* DryRunActionText(int renameType) {
  switch (renameType) {
    case SimpleRename:
      return "rename";
    case BackupRename:
      return "backup and rename";
    case TargetRename:
      return "copy";
    case TargetRenameDelete:
      return "copy and delete";
    default:
      return "";
  }
}

bool DryRenameRun(RenameListModel& list, int mode, std::vector<DryRunRow>& rows) {
  rows.clear();
  CLorvexandrinEngine& engine = list.Engine();
  if (engine.CurrentSourceKind() != SourceKind::Folder) return false;
  const std::string sourcePath = engine.SourcePath();
  const std::string renamePath = engine.RenamePath().empty() ? std::string() : WithTrailingSlash(engine.RenamePath());
  if (sourcePath.empty() || renamePath.empty()) return false;
  if (list.ZipSourceCheck(sourcePath)) return false;

  // The checks the run makes before its first file, without their effects.
  const int renameType = engine.CurrentRenameType();
  if (renameType != SimpleRename) {
    if (renameType == TargetRenameDelete && SameFolder(sourcePath, renamePath)) {
      list.GetPrompts().ShowWarning(kTargetDeleteIntoSourceText, kAppTitle);
      return false;
    }
    if (!FolderExists(renamePath))
      LogFormat("Folder '%s' Does Not Exist: the Run Would Ask to Create it", renamePath.c_str());
    // The sub-folders a tree's copies and backups would go to.
    std::set<std::string> asked;
    for (const RenameListRow& row : list.Rows()) {
      if (row.subFolder.empty() || (mode == RunRenameSelected && !row.selected)) continue;
      const std::string folder = renamePath + row.subFolder;
      if (asked.insert(folder).second && !FolderExists(folder))
        LogFormat("Folder '%s' Does Not Exist: the Run Would Ask to Create it", folder.c_str());
    }
  }

  // The names as the run gives them: the stored counter, the run's mode, the same mask pass.
  list.BeginRun(mode, static_cast<int>(GetPictureCounter(engine.Settings())));
  list.SetMaskChanged(false);
  LogFormat("Dry Run with Mask '%s': Nothing Renamed", list.MaskText().c_str());
  list.RecordFileCount(list.ApplyRenamingMask(sourcePath, renamePath));
  list.EndRun();

  // The refusals, checked on a copy so that the rows keep the comments they show.
  std::vector<RenameListRow> copy = list.Rows();
  std::vector<std::string> refusals;
  CheckTargetCollisions(copy, renameType, sourcePath, renamePath, &refusals);

  rows.resize(static_cast<size_t>(list.RowCount()));
  for (int i = 0; i < list.RowCount(); ++i) {
    DryRunRow& row = rows[static_cast<size_t>(i)];
    const RenameListRow& listed = list.Rows()[static_cast<size_t>(i)];
    if (mode == RunRenameSelected && !listed.selected) {
      row.action = "not selected";
    } else if (!listed.groupBlock.empty()) {
      row.action = listed.groupBlock;
      row.refused = true;
    } else if (!listed.companionOf.empty()) {
      row.action = listed.comments;  // its group decides: see the row of its photo
    } else if (!refusals[static_cast<size_t>(i)].empty()) {
      row.action = refusals[static_cast<size_t>(i)];
      row.refused = true;
    } else {
      row.action = DryRunActionText(renameType);
    }
  }
  return true;
}

}  // namespace lx
