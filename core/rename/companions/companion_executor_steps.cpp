// The rename executor's steps for a row's companion files: the group is
// checked again just before its photo moves, each companion then takes the
// same kind of step as the photo (rename, backup copy and rename, copy, copy
// and delete), journaled and logged one by one in the photo's words, and an
// in-place group whose member cannot move is put back as it was.
#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/companions/companion_files.h"
#include "rename/run/rename_executor.h"
#include "rename/journal/run_journal.h"

namespace lx {

namespace {

// Where the companion lies now: its parking name when it has one, else its own name.
std::string PlaceOf(const CompanionFile& companion) {
  return companion.parking.empty() ? companion.name : companion.parking;
}

}  // namespace

// Checks the group just before its photo moves and stops at the first problem. A problem is a
// block already set on the row, an existing photo target when copying elsewhere, a missing
// companion, or a companion's new name already in use. A blocked row is logged, beeped and failed
// with its companion count, and false tells the caller not to move the photo.
bool RenameExecutor::GroupCanMove(RenameListRow& row, const std::string& sourcePath, const std::string& renamePath,
                                  const std::string& currentName) {
  std::string block = row.groupBlock;
  const bool inPlace = engine_.CurrentRenameType() == SimpleRename || engine_.CurrentRenameType() == BackupRename;
  if (block.empty() && !inPlace && PathExists(renamePath + row.data.NewName))
    block = StrFormat("'%s' Already Exists ... Group Will Not be Renamed", row.data.NewName.c_str());
  for (const CompanionFile& companion : row.companions) {
    if (!block.empty()) break;
    if (!PathExists(sourcePath + PlaceOf(companion)))
      block = StrFormat("Companion File '%s' is Missing ... Group Will Not be Renamed", companion.name.c_str());
    else if (inPlace ? companion.newName != PlaceOf(companion) && PathExists(sourcePath + companion.newName)
                     : PathExists(renamePath + companion.newName))
      block = StrFormat("'%s' Already Exists ... Group Will Not be Renamed", companion.newName.c_str());
  }
  if (block.empty()) return true;
  LogFormat("File '%s' Not Renamed: %s", (sourcePath + currentName).c_str(), block.c_str());
  prompts_.Beep();
  FailRow(row, block + CompanionCountText(row.companions.size()));
  return false;
}

void RenameExecutor::MoveCompanions(RenameListRow& row, const CRenameFileData& before, const std::string& sourcePath,
                                    const std::string& renamePath, const std::string& currentName) {
  const int type = engine_.CurrentRenameType();
  const int counter = row.data.CounterValue;
  // In-place types rename companions where they lie. A failure moves the photo and any renamed
  // companions back through PutGroupBack, which moves the photo from row.data.FilePath back to
  // currentName.
  if (type == SimpleRename || type == BackupRename) {
    if (type == BackupRename) {
      for (const CompanionFile& companion : row.companions) {
        const std::string from = sourcePath + PlaceOf(companion);
        // All backups are copied before any rename, so a failed backup puts back only the photo
        // (moved count 0).
        const std::string backup = FreeCopyName(renamePath + companion.name);
        const int seq = BeginStep(&row, kStepCopy, from, backup, -1);
        if (seq < 0) return PutGroupBack(row, before, sourcePath, currentName, 0);
        if (int error = CopyFileNoReplace(from, backup); error != 0) {
          StepFailed(seq);
          LogFormat("Error Copying File %s to %s%s", from.c_str(), backup.c_str(), FormatSystemError(error).c_str());
          return PutGroupBack(row, before, sourcePath, currentName, 0);
        }
        EndStep(seq, backup);
        LogFormat("File '%s' Copied as '%s'", from.c_str(), backup.c_str());
      }
    }
    // moved counts the companions handled so far and tells PutGroupBack how many to rename back.
    // Skipped unchanged ones are included, and their identical paths make the rename back do
    // nothing.
    size_t moved = 0;
    for (; moved < row.companions.size(); ++moved) {
      const CompanionFile& companion = row.companions[moved];
      const std::string from = sourcePath + PlaceOf(companion);
      const std::string to = sourcePath + companion.newName;
      if (from == to) continue;
      const int seq = BeginStep(&row, kStepRename, from, to, counter);
      if (seq < 0 || !RenameFileOnDisk(from, to, prompts_)) {
        // Only a step that was begun (positive seq) is marked failed in the journal.
        if (seq > 0) StepFailed(seq);
        return PutGroupBack(row, before, sourcePath, currentName, moved);
      }
      LogFileOperation(row.data, from, to);
      UpdateTimes(to, row);
      EndStep(seq, to, fileTimeChange_ <= 0);
    }
    // Names advance and parkings clear only once every rename has succeeded. Only changed names
    // add to companionCount_.
    for (CompanionFile& companion : row.companions) {
      if (companion.name != companion.newName) ++companionCount_;
      companion.name = companion.newName;
      companion.parking.clear();
    }
    return;
  }

  // Copies into the target folder: the sources keep their names, so a
  // member that cannot be copied leaves nothing to put back.
  const bool deleteSource = type == TargetRenameDelete;
  for (CompanionFile& companion : row.companions) {
    const std::string from = sourcePath + companion.name;
    const std::string to = renamePath + companion.newName;
    FileIdentity copied;
    const int seq = BeginStep(&row, kStepCopy, from, to, counter);
    // A journal that refuses a step (negative seq) ends the loop at once, leaving later companions
    // uncopied.
    if (seq < 0) return;
    if (int error = CopyFileNoReplace(from, to, deleteSource, &copied); error != 0) {
      StepFailed(seq);
      FailCopy(row, from, to, error);
      continue;
    }
    if (counter != -1)
      LogFormat("File '%s' Renamed as '%s' with Counter %ld ", from.c_str(), to.c_str(), static_cast<long>(counter));
    else
      LogFormat("File '%s' Copied and Renamed as '%s'", from.c_str(), to.c_str());
    UpdateTimes(to, row);
    EndStep(seq, to);
    ++companionCount_;
    if (!deleteSource) continue;
    const int deleteSeq = BeginStep(&row, kStepDelete, from, to, -1, true);
    if (deleteSeq < 0) return;
    // The source is deleted only if it still matches the identity recorded by the copy.
    // kErrorFileChanged means another file took the name, and both files are kept.
    const int error = DeleteFileIfSame(from, copied);
    if (error == 0) {
      EndStep(deleteSeq, from);
      LogFormat("File '%s' Deleted", from.c_str());
    } else {
      StepFailed(deleteSeq);
      if (error == kErrorFileChanged)
        LogFormat("File '%s' Not Deleted: Another File Took its Name Since it was Copied ... Both are Kept",
                  from.c_str());
      else
        LogFormat("Error Deleting File %s%s", from.c_str(), FormatSystemError(error).c_str());
      FailRow(row, "Companion Source Not Deleted: " + FileNameOf(from));
    }
  }
}

// Renames the moved companions back in reverse order, then the photo. It then restores the row's
// data while keeping its comments, takes the row off the renamed count and fails it. whole tells
// whether every rename back succeeded, which chooses the log's ending.
void RenameExecutor::PutGroupBack(RenameListRow& row, const CRenameFileData& before, const std::string& sourcePath,
                                  const std::string& currentName, size_t movedCount) {
  bool whole = true;
  auto moveBack = [&](const std::string& from, const std::string& to) {
    if (from == to) return;
    const int seq = BeginStep(nullptr, kStepRename, from, to, -1);
    // A step the journal refuses counts as ECANCELED, so it is logged and marks the group as not
    // wholly put back.
    const int error = seq < 0 ? ECANCELED : RenameNoReplace(from, to);
    if (error == 0) {
      EndStep(seq, to);
      LogFormat("File '%s' Renamed Back as '%s'", from.c_str(), to.c_str());
    } else {
      StepFailed(seq);
      whole = false;
      LogFormat("Error Renaming File %s Back to %s%s", from.c_str(), to.c_str(), FormatSystemError(error).c_str());
    }
  };
  // i-- > 0 walks from movedCount-1 down to 0; with movedCount 0 only the photo goes back.
  for (size_t i = movedCount; i-- > 0;) {
    const CompanionFile& companion = row.companions[i];
    moveBack(sourcePath + companion.newName, sourcePath + PlaceOf(companion));
  }
  moveBack(row.data.FilePath, sourcePath + currentName);
  const std::string comments = row.comments;
  row.data = before;
  row.comments = comments;
  --renamedCount_;
  LogFormat("File '%s' Not Renamed: its Companion Files Cannot All Take the New Name%s", before.FileName.c_str(),
            whole ? " ... Group Put Back as it was" : " ... See the Lines Above");
  FailRow(row, "Not Renamed: Companion File Could Not be Renamed" + CompanionCountText(row.companions.size()));
}

}  // namespace lx
