/*
 * Takes back, or finishes after an interruption, a run recorded in a journal file. Both entry
 * points read the journal, setting a damaged one aside unless a live run holds it. They then lock
 * the run's local folders and decide from the files whether each step with an intent but no end
 * record happened. UndoJournalRun then walks done steps newest first and appends a U record per
 * step taken back, plus E and X when none is left. FinishJournalRun passes the settled run and its
 * as-written copy to CompleteStartedSteps. Device runs take no folder lock and read the device
 * folder instead; on recovery their started renames are only settled and the run is marked
 * finished.
 */
#include "rename/journal_undo.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/log.h"
#include "devices/portable_device_backend.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/partial_files.h"
#include "platform/paths.h"
#include "platform/run_lock.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/trash.h"
#include "rename/copy_check.h"
#include "rename/device_run_steps.h"
#include "rename/journal_check.h"
#include "rename/deleting_leftovers.h"
#include "rename/journal_finish.h"
#include "rename/run_journal.h"
#include "storage/picture_counter.h"

namespace lx {

namespace {

// Wait in milliseconds for another run's folder lock before the folder is reported busy.
constexpr int kLockWaitMs = 2000;

// Device and inode only, which a rename within one filesystem keeps, so a file is matched to the
// identity recorded before its step.
bool SameInode(const FileIdentity& a, const FileIdentity& b) { return a.device == b.device && a.inode == b.inode; }

// A source whose deletion was cut short sits under ".lx-deleting-<pid>-<n>-<name>"
// beside its own name; found by its inode, it goes back under its name.
void PutBackHalfDeleted(const JournalStep& step) {
  const PathParts parts = SplitPath(step.from);
  const std::string name = FileNameOf(step.from);
  // An empty directory part means the current directory. Entry paths are built as parts.dir plus
  // the name, so a non-empty dir must end with its separator.
  DIR* dir = ::opendir(parts.dir.empty() ? "." : parts.dir.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string other = entry->d_name;
    // A candidate must carry the prefix and end in "-" plus the source name, e.g.
    // ".lx-deleting-<pid>-<n>-a.jpg" for a.jpg. The inode check then picks the right one.
    if (!StartsWith(other, ".lx-deleting-") || !EndsWith(other, "-" + name)) continue;
    FileIdentity id;
    const std::string path = parts.dir + other;
    // No-replace, so a file now at the source name is never overwritten. A failed rename leaves
    // the leftover where it is, without a log line.
    if (IdentityOfPath(path, id) && SameInode(id, step.before) && RenameNoReplace(path, step.from) == 0)
      LogFormat("File '%s' Half Deleted by an Interrupted Run Put Back as '%s'", path.c_str(), step.from.c_str());
  }
  ::closedir(dir);
}

// Decides, from the files, whether each step that has an intent but no end happened.
// A finished run may have them too: a record that could not be written.
void SettleOpenSteps(JournalRun& run) {
  for (size_t i = 0; i < run.steps.size(); ++i) {
    JournalStep& step = run.steps[i];
    // Steps with a done or failed record were settled by the run itself; only open intents are
    // judged here.
    if (step.done || step.failed) continue;
    FileIdentity now;
    if (step.op == kStepRename || step.op == kStepPark) {
      // Done when a file with the step's pre-step inode is at the target.
      step.done = IdentityOfPath(step.to, now) && SameInode(now, step.before);
      // A parked file has moved on since: the later step that took it from
      // there proves this one happened, and holds its identity then.
      for (size_t j = i + 1; !step.done && j < run.steps.size(); ++j) {
        const JournalStep& later = run.steps[j];
        // Example: a.jpg parked as tmp, then tmp renamed to b.jpg. The later step starts at tmp
        // with a.jpg's inode, so the park happened even though tmp is gone, and that step's before
        // identity becomes the park's after.
        if (later.from == step.to && SameInode(later.before, step.before)) {
          step.done = true;
          now = later.before;
        }
      }
    } else if (step.op == kStepCopy) {
      // The copy takes its name only once complete; another file may have taken it since.
      step.done = IsCopyOfStep(run, step, step.to, now);
    } else if (step.op == kStepDelete) {
      // The half-deleted source is put back first, so a removal cut short counts as not done.
      PutBackHalfDeleted(step);
      // Done exactly when nothing is left under the source name.
      step.done = !IdentityOfPath(step.from, now);
    } else if (step.op == kStepTrash || step.op == kStepErase) {
      // Done when the name is empty or held by another inode. The after identity stays the before
      // one, which trash restore looks the file up by.
      step.done = !IdentityOfPath(step.from, now) || !SameInode(now, step.before);
      now = step.before;
    }
    // A step not found done keeps its after identity as read from the journal.
    if (step.done) step.after = now;
  }
}

// The lock of the run's folders, as a run takes it.
int LockFolders(const JournalRun& run, RunLock& lock) {
  // Device runs return 0 without taking the lock.
  if (!run.header.device.empty()) return 0;  // no local folder to guard
  std::vector<std::string> folders{run.header.sourcePath};
  // The rename path is locked only for non-simple types, and only when it is set.
  if (run.header.renameType != SimpleRename && !run.header.renamePath.empty()) folders.push_back(run.header.renamePath);
  std::string busy;
  // busy names the folder another run holds; when empty, the message falls back to the source
  // path.
  const int error = lock.Acquire(folders, kLockWaitMs, busy);
  if (error != 0)
    LogFormat("Folder %s is Being Renamed by Another Run ... Please Try Again Later !!!",
              busy.empty() ? run.header.sourcePath.c_str() : busy.c_str());
  return error;
}

// Returns the first done copy with the same from and to as the deletion, or nullptr.
const JournalStep* CopyOf(const JournalRun& run, const JournalStep& deletion) {
  for (const JournalStep& step : run.steps)
    if (step.op == kStepCopy && step.from == deletion.from && step.to == deletion.to && step.done) return &step;
  return nullptr;
}

void RemovePartials(const JournalRun& run) {
  if (!run.header.device.empty()) return;  // its paths are names on the device, not local folders
  std::vector<std::string> folders{run.header.sourcePath};
  // The rename path is swept whenever it is set, whatever the rename type.
  if (!run.header.renamePath.empty()) folders.push_back(run.header.renamePath);
  for (const std::string& folder : folders)
    for (const std::string& stale : RemoveStalePartials(folder))
      LogFormat("Partial Copy '%s' Left by an Interrupted Run Removed", stale.c_str());
}

// Takes one done step back; true when it is.
bool UndoStep(const JournalRun& run, const JournalStep& step) {
  FileIdentity now;
  // The target's identity; renames, copies and deletions use it, while trash and erase look at the
  // source.
  const bool there = IdentityOfPath(step.to, now);
  if (step.op == kStepRename || step.op == kStepPark) {
    // A rename is taken back only if the target still holds exactly the file the run left;
    // otherwise the file is left as it is.
    if (!there || !SameFile(now, step.after)) {
      LogFormat("File '%s' Not Renamed Back as '%s': it %s Since the Run ... Left as it is", step.to.c_str(),
                step.from.c_str(), there ? "Changed" : "Moved");
      return false;
    }
    // No-replace, so a file that took the old name since is not overwritten.
    if (int error = RenameNoReplace(step.to, step.from); error != 0) {
      LogFormat("Error Renaming File %s Back to %s%s", step.to.c_str(), step.from.c_str(),
                FormatSystemError(error).c_str());
      return false;
    }
    // The old modification time is set again only when the step changed it.
    if (step.before.mtimeSec != step.after.mtimeSec || step.before.mtimeNsec != step.after.mtimeNsec)
      SetModificationTime(step.from, step.before.mtimeSec, step.before.mtimeNsec);
    LogFormat("File '%s' Renamed Back as '%s'", step.to.c_str(), step.from.c_str());
    return true;
  }
  if (step.op == kStepCopy) {
    // A copy that is gone counts as taken back.
    if (!there) return true;  // nothing of the run is left to remove
    if (!SameFile(now, step.after)) {
      LogFormat("File '%s' Made by the Run Kept: it Changed Since ... Left as it is", step.to.c_str());
      return false;
    }
    // Removes the file while passing the identity just checked.
    if (int error = DeleteFileIfSame(step.to, step.after); error != 0) {
      LogFormat("Error Removing File %s Made by the Run%s", step.to.c_str(), FormatSystemError(error).c_str());
      return false;
    }
    LogFormat("File '%s' Made by the Run Removed", step.to.c_str());
    return true;
  }
  if (step.op == kStepTrash) {
    // Any file under the source name blocks the restore.
    if (IdentityOfPath(step.from, now)) {
      LogFormat("File '%s' Not Restored from the Trash: its Name is Taken ... Left in the Trash", step.from.c_str());
      return false;
    }
    // The trash entry is looked up by the device and inode the file had before the run; ENOENT is
    // logged as no longer in the trash.
    if (int error = RestoreFromTrash(step.before.device, step.before.inode, step.from); error != 0) {
      if (error == ENOENT)
        LogFormat("File '%s' Not Restored: it is No Longer in the Trash", step.from.c_str());
      else
        LogFormat("Error Restoring File %s from the Trash%s", step.from.c_str(), FormatSystemError(error).c_str());
      return false;
    }
    LogFormat("File '%s' Restored from the Trash", step.from.c_str());
    return true;
  }
  // An erase cannot be taken back, so it always counts as left, and the run never gets its X
  // record.
  if (step.op == kStepErase) {
    LogFormat("File '%s' Not Restored: it was Deleted Permanently, Not Moved to the Trash", step.from.c_str());
    return false;
  }
  if (step.op == kStepDelete) {
    // The deleted source comes back from its copy, byte for byte, with its own time.
    const JournalStep* copy = CopyOf(run, step);
    // Needs the done copy step and an unchanged file at its target.
    if (!copy || !there || !SameFile(now, copy->after)) {
      LogFormat("File '%s' Not Restored: its Copy '%s' Changed Since the Run ... Left as it is", step.from.c_str(),
                step.to.c_str());
      return false;
    }
    // The source is rebuilt from the copy. The copy step is older, so the newest-first walk
    // reaches it only after this restore.
    if (int error = CopyFileNoReplace(step.to, step.from, true); error != 0) {
      LogFormat("Error Copying File %s to %s%s", step.to.c_str(), step.from.c_str(), FormatSystemError(error).c_str());
      return false;
    }
    SetModificationTime(step.from, step.before.mtimeSec, step.before.mtimeNsec);
    LogFormat("File '%s' Restored from '%s'", step.from.c_str(), step.to.c_str());
    return true;
  }
  // Any other step kind counts as taken back with nothing to do.
  return true;
}

// Reads a device run's folder, or says why it cannot.
bool ReadDeviceFolder(const JournalRun& run, PortableDeviceBackend* backend, DeviceRunFolder& folder,
                      JournalRepair& repair) {
  if (run.header.device.empty()) return true;
  // A null backend means the default backend. A failed read sets deviceMissing and stops the
  // caller.
  if (ReadDeviceRunFolder(backend ? *backend : DefaultPortableDeviceBackend(), run.header, folder)) return true;
  repair.deviceMissing = true;
  return false;
}

// Recovery of a device run: the steps started are settled from the names on
// the device and the run ends there. Renaming on would write names computed
// for a list the user no longer sees.
void FinishDeviceRun(const std::string& journalFile, JournalRun& run, const DeviceRunFolder& folder) {
  LogFormat("Finishing Interrupted Run %s (Portable Device Rename in %s)", run.header.runId.c_str(),
            run.header.sourcePath.c_str());
  // This snapshot shows which steps already had a done record, so only newly settled ones get
  // records below.
  const JournalRun asWritten = run;
  SettleDeviceSteps(run, folder);
  int done = 0, notDone = 0;
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const JournalStep& step = run.steps[i];
    // Only device renames with no done record in the journal and not failed are recorded here.
    if (step.op != kStepDeviceRename || asWritten.steps[i].done || step.failed) continue;
    if (step.done) {
      // A D record with the step's number marks it done, F marks it failed for good, and E closes
      // the run.
      AppendJournalRecord(journalFile, StrFormat("D\t%d", step.seq));
      LogFormat("Portable Device File '%s' is Under its New Name '%s': its Rename was Done", step.from.c_str(),
                DeviceStepName(folder, step.to).c_str());
      ++done;
    } else {
      // Not tried again, so it is marked as not done for good.
      AppendJournalRecord(journalFile, StrFormat("F\t%d", step.seq));
      LogFormat("Portable Device File '%s' Not Found Under its New Name '%s': its Rename was Not Done",
                step.from.c_str(), DeviceStepName(folder, step.to).c_str());
      ++notDone;
    }
  }
  AppendJournalRecord(journalFile, "E");
  LogFormat("Interrupted Run %s Marked Finished: %d Started Rename%sFound Done, %d Not Done (Not Carried On)",
            run.header.runId.c_str(), done, PluralS(done), notDone);
}

bool ReadForRepair(const std::string& file, JournalRun& run, JournalRepair& repair) {
  std::string damage;
  if (!ReadJournal(file, run, &damage)) {
    // A damaged journal is set aside only when damage was reported and no live run holds it;
    // otherwise it is just logged. Either way the repair is marked unreadable.
    if (damage.empty() || HeldByLiveRun(file))
      LogFormat("Unable to Read the Rename Journal %s ... Nothing Done !!!", file.c_str());
    else
      SetAsideDamagedJournal(file, damage);
    repair.unreadable = true;
    return false;
  }
  return true;
}

}  // namespace

const char* RenameTypeWord(int renameType) {
  // Types without a word of their own read as "simple".
  switch (renameType) {
    case BackupRename:
      return "backup";
    case TargetRename:
      return "target";
    case TargetRenameDelete:
      return "target-delete";
    case kJournalDeletion:
      return "delete";
    default:
      return "simple";
  }
}

void BringCounterUp(SettingsStore& settings, const JournalRun& run) {
  const int highest = run.HighestCounter();
  // The counter is only raised, never lowered. A negative highest, or one at or below the stored
  // counter, changes nothing. Example: stored 120 and a run that used 135 gives 135.
  if (highest < 0 || static_cast<std::uint32_t>(highest) <= GetPictureCounter(settings)) return;
  SetPictureCounter(settings, static_cast<std::uint32_t>(highest));
  LogFormat("Picture Counter Brought Up to %d, the Highest Value the Interrupted Run Used", highest);
}

JournalRepair UndoJournalRun(const std::string& journalFile, PortableDeviceBackend* backend) {
  JournalRepair repair;
  JournalRun run;
  if (!ReadForRepair(journalFile, run, repair)) return repair;
  // An undone run is reported and left untouched.
  if (run.undone) {
    LogFormat("Run %s was Already Undone ... Nothing Done", run.header.runId.c_str());
    repair.alreadyUndone = true;
    return repair;
  }
  RunLock lock;
  // The lock lives in this RunLock until the function returns.
  if (LockFolders(run, lock) != 0) {
    repair.busy = true;
    return repair;
  }
  DeviceRunFolder deviceFolder;
  // The device folder is read before any change, so a missing device stops the undo with nothing
  // done.
  if (!ReadDeviceFolder(run, backend, deviceFolder, repair)) return repair;
  if (run.header.renameType == kJournalDeletion)
    LogFormat("Undoing Deletion %s in %s", run.header.runId.c_str(), run.header.sourcePath.c_str());
  else
    LogFormat("Undoing Run %s (%s Rename in %s)", run.header.runId.c_str(), RenameTypeWord(run.header.renameType),
              run.header.sourcePath.c_str());
  // Open steps are settled first, so an interrupted run's started steps count as done or not.
  // Device steps are settled from the device listing.
  SettleOpenSteps(run);
  if (!run.header.device.empty()) SettleDeviceSteps(run, deviceFolder);
  RemovePartials(run);
  // Newest first, because later steps start where earlier ones ended. Example: a parked as tmp,
  // then tmp renamed to b; b goes back to tmp before tmp goes back to a.
  for (auto it = run.steps.rbegin(); it != run.steps.rend(); ++it) {
    if (!it->done || it->undone) continue;
    const bool takenBack = it->op == kStepDeviceRename
                               ? UndoDeviceStep(backend ? *backend : DefaultPortableDeviceBackend(), deviceFolder, *it)
                               : UndoStep(run, *it);
    if (takenBack) {
      // Each U record marks its step undone, so a repeated undo skips it.
      AppendJournalRecord(journalFile, StrFormat("U\t%d", it->seq));
      ++repair.done;
    } else {
      ++repair.notDone;
    }
  }
  // E then X only when nothing was left. Otherwise the run stays not undone, so a later undo can
  // try the remaining steps again.
  if (repair.notDone == 0) {
    if (!run.finished) AppendJournalRecord(journalFile, "E");
    AppendJournalRecord(journalFile, "X");
  }
  LogFormat("%d Step%sTaken Back, %d Step%sLeft as they are", repair.done, PluralS(repair.done), repair.notDone,
            PluralS(repair.notDone));
  return repair;
}

JournalRepair FinishJournalRun(const std::string& journalFile, PortableDeviceBackend* backend) {
  JournalRepair repair;
  JournalRun run;
  if (!ReadForRepair(journalFile, run, repair)) return repair;
  // A finished or undone run needs nothing, and an empty repair comes back.
  if (run.finished || run.undone) return repair;
  if (!run.header.device.empty()) {
    DeviceRunFolder deviceFolder;
    if (ReadDeviceFolder(run, backend, deviceFolder, repair)) FinishDeviceRun(journalFile, run, deviceFolder);
    return repair;
  }
  RunLock lock;
  if (LockFolders(run, lock) != 0) {
    repair.busy = true;
    return repair;
  }
  // Read again under the lock: another recovery may have finished the run meanwhile.
  if (!ReadForRepair(journalFile, run, repair) || run.finished || run.undone) return repair;
  LogFormat("Finishing Interrupted Run %s (%s Rename in %s)", run.header.runId.c_str(),
            RenameTypeWord(run.header.renameType), run.header.sourcePath.c_str());
  SettleDeletingLeftovers(run);
  // The snapshot is taken after the leftovers are settled, so changes from that settling count as
  // written.
  const JournalRun asWritten = run;
  SettleOpenSteps(run);
  // Gets both the as-written run and the settled run, so it can tell newly settled steps apart.
  CompleteStartedSteps(journalFile, asWritten, run, repair);
  return repair;
}

}  // namespace lx
