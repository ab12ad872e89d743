#include "rename/journal/undo_step.h"

#include "base/log.h"
#include "platform/file_compare.h"
#include "platform/file_ops.h"
#include "platform/partial_files.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/trash.h"
#include "rename/journal/run_journal.h"
#include "rename/journal/step_pairs.h"

namespace lx {

namespace {

bool SameInodeAndSize(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size;
}

bool SameTime(const FileIdentity& a, const FileIdentity& b) {
  return a.mtimeSec == b.mtimeSec && a.mtimeNsec == b.mtimeNsec;
}

// Gives path back the modification time it had before the run; false (logged) when it cannot.
bool RestoreTime(const std::string& path, const FileIdentity& before) {
  FileIdentity now;
  if (IdentityOfPath(path, now) && SameTime(now, before)) return true;
  if (int error = SetModificationTime(path, before.mtimeSec, before.mtimeNsec); error != 0) {
    LogFormat("Error Restoring the Modification Time of File %s%s", path.c_str(), FormatSystemError(error).c_str());
    return false;
  }
  return true;
}

// A removal of path cut short by a killed process leaves the file under
// ".lx-deleting-<pid>-<n>-<name>" beside it; the one that is the file identified, or empty.
std::string HalfRemoved(const std::string& path, const FileIdentity& identity) {
  const std::string name = FileNameOf(path);
  for (const DeletingLeftover& leftover : FindDeletingLeftovers(SplitPath(path).dir)) {
    FileIdentity id;
    if (leftover.name == name && IdentityOfPath(leftover.path, id) && SameFile(id, identity)) return leftover.path;
  }
  return {};
}

bool UndoRename(const JournalStep& step) {
  FileIdentity now;
  const bool there = IdentityOfPath(step.to, now);
  if (!there || !SameFile(now, step.after)) {
    // An undo killed after the rename back left the file under its old name,
    // with the time the run left it or the one the undo gave back.
    FileIdentity back;
    if (IdentityOfPath(step.from, back) && SameInodeAndSize(back, step.after) &&
        (SameTime(back, step.after) || SameTime(back, step.before))) {
      if (!RestoreTime(step.from, step.before)) return false;
      LogFormat("File '%s' Already Renamed Back as '%s'", step.to.c_str(), step.from.c_str());
      return true;
    }
    LogFormat("File '%s' Not Renamed Back as '%s': it %s Since the Run ... Left as it is", step.to.c_str(),
              step.from.c_str(), there ? "Changed" : "Moved");
    return false;
  }
  if (int error = RenameNoReplace(step.to, step.from); error != 0) {
    LogFormat("Error Renaming File %s Back to %s%s", step.to.c_str(), step.from.c_str(),
              FormatSystemError(error).c_str());
    return false;
  }
  LogFormat("File '%s' Renamed Back as '%s'", step.to.c_str(), step.from.c_str());
  return SameTime(step.before, step.after) || RestoreTime(step.from, step.before);
}

// The copy's source is back under its own name with the bytes of the copy (at
// copyPath), and a deletion of it by the run was taken back in full.
bool SourceBackInPlace(const JournalStepPairs& pairs, const JournalStep& copy, const std::string& copyPath) {
  const JournalStep* deletion = pairs.First(kStepDelete, copy.from, copy.to);
  if (deletion && deletion->done && !deletion->undone) return false;
  FileIdentity now;
  return IdentityOfPath(copy.from, now) && now.size == copy.before.size && SameFileContent(copy.from, copyPath);
}

bool UndoCopy(const JournalStepPairs& pairs, const JournalStep& step) {
  FileIdentity now;
  if (!IdentityOfPath(step.to, now)) {
    // A removal cut short by a kill: the copy waits under its hidden name.
    const std::string hidden = HalfRemoved(step.to, step.after);
    if (hidden.empty()) return true;  // nothing of the run is left to remove
    if (int error = RenameNoReplace(hidden, step.to); error != 0) {
      LogFormat("Error Renaming File %s Back to %s%s", hidden.c_str(), step.to.c_str(),
                FormatSystemError(error).c_str());
      return false;
    }
    now = step.after;
  }
  if (!SameFile(now, step.after)) {
    LogFormat("File '%s' Made by the Run Kept: it Changed Since ... Left as it is", step.to.c_str());
    return false;
  }
  if (!SourceBackInPlace(pairs, step, step.to)) {
    LogFormat("File '%s' Made by the Run Kept: its Source '%s' is Not Back in Place ... Left as it is", step.to.c_str(),
              step.from.c_str());
    return false;
  }
  if (int error = DeleteFileIfSame(step.to, step.after); error != 0) {
    LogFormat("Error Removing File %s Made by the Run%s", step.to.c_str(), FormatSystemError(error).c_str());
    return false;
  }
  LogFormat("File '%s' Made by the Run Removed", step.to.c_str());
  return true;
}

// The deleted source comes back from its copy, byte for byte, with its own time.
bool UndoDelete(const JournalStepPairs& pairs, const JournalStep& step) {
  const JournalStep* copy = pairs.First(kStepCopy, step.from, step.to);
  FileIdentity now;
  if (!copy || !copy->done || !IdentityOfPath(step.to, now) || !SameFile(now, copy->after)) {
    LogFormat("File '%s' Not Restored: its Copy '%s' Changed Since the Run ... Left as it is", step.from.c_str(),
              step.to.c_str());
    return false;
  }
  FileIdentity there;
  if (IdentityOfPath(step.from, there) && there.size == step.before.size && SameFileContent(step.from, step.to)) {
    // Restored by an undo that was cut short before it could record so.
    if (!RestoreTime(step.from, step.before)) return false;
    LogFormat("File '%s' Already Restored from '%s'", step.from.c_str(), step.to.c_str());
    return true;
  }
  if (int error = CopyFileNoReplace(step.to, step.from, true); error != 0) {
    LogFormat("Error Copying File %s to %s%s", step.to.c_str(), step.from.c_str(), FormatSystemError(error).c_str());
    return false;
  }
  LogFormat("File '%s' Restored from '%s'", step.from.c_str(), step.to.c_str());
  return RestoreTime(step.from, step.before);
}

bool UndoTrash(const JournalStep& step) {
  FileIdentity now;
  if (IdentityOfPath(step.from, now)) {
    if (SameInodeAndSize(now, step.before) && SameTime(now, step.before)) {
      // Restored by an undo cut short, perhaps before it dropped the trash record.
      DropOrphanTrashRecords(step.from);
      LogFormat("File '%s' Already Restored from the Trash", step.from.c_str());
      return true;
    }
    LogFormat("File '%s' Not Restored from the Trash: its Name is Taken ... Left in the Trash", step.from.c_str());
    return false;
  }
  if (int error = RestoreFromTrash(step.before, step.from); error != 0) {
    if (error == ENOENT)
      LogFormat("File '%s' Not Restored: it is No Longer in the Trash", step.from.c_str());
    else
      LogFormat("Error Restoring File %s from the Trash%s", step.from.c_str(), FormatSystemError(error).c_str());
    return false;
  }
  LogFormat("File '%s' Restored from the Trash", step.from.c_str());
  return true;
}

}  // namespace

bool UndoFileStep(const JournalStepPairs& pairs, const JournalStep& step) {
  if (step.op == kStepRename || step.op == kStepPark) return UndoRename(step);
  if (step.op == kStepCopy) return UndoCopy(pairs, step);
  if (step.op == kStepDelete) return UndoDelete(pairs, step);
  if (step.op == kStepTrash) return UndoTrash(step);
  if (step.op == kStepErase) {
    LogFormat("File '%s' Not Restored: it was Deleted Permanently, Not Moved to the Trash", step.from.c_str());
    return false;
  }
  return true;
}

}  // namespace lx
