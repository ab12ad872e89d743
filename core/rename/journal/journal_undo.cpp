#include "rename/journal/journal_undo.h"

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
#include "rename/run/copy_check.h"
#include "rename/journal/deleting_leftovers.h"
#include "rename/device/device_journal_steps.h"
#include "rename/journal/journal_check.h"
#include "rename/journal/journal_finish.h"
#include "rename/journal/journal_marks.h"
#include "rename/journal/run_journal.h"
#include "rename/journal/step_pairs.h"
#include "rename/journal/undo_step.h"
#include "storage/picture_counter.h"

namespace lx {

namespace {

constexpr int kLockWaitMs = 2000;


// A source whose deletion was cut short sits under ".lx-deleting-<pid>-<n>-<name>"
// beside its own name; found by its inode, it goes back under its name.
void PutBackHalfDeleted(const JournalStep& step) {
  const PathParts parts = SplitPath(step.from);
  const std::string name = FileNameOf(step.from);
  DIR* dir = ::opendir(parts.dir.empty() ? "." : parts.dir.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string other = entry->d_name;
    if (!StartsWith(other, ".lx-deleting-") || !EndsWith(other, "-" + name)) continue;
    FileIdentity id;
    const std::string path = parts.dir + other;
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
    if (step.done || step.failed) continue;
    FileIdentity now;
    if (step.op == kStepRename || step.op == kStepPark) {
      step.done = IdentityOfPath(step.to, now) && SameInode(now, step.before);
      // A parked file has moved on since: the later step that took it from
      // there proves this one happened, and holds its identity then.
      for (size_t j = i + 1; !step.done && j < run.steps.size(); ++j) {
        const JournalStep& later = run.steps[j];
        if (later.from == step.to && SameInode(later.before, step.before)) {
          step.done = true;
          now = later.before;
        }
      }
    } else if (step.op == kStepCopy) {
      // The copy takes its name only once complete; another file may have taken it since.
      step.done = IsCopyOfStep(run, step, step.to, now);
    } else if (step.op == kStepDelete) {
      PutBackHalfDeleted(step);
      step.done = !IdentityOfPath(step.from, now);
    } else if (step.op == kStepTrash || step.op == kStepErase) {
      step.done = !IdentityOfPath(step.from, now) || !SameInode(now, step.before);
      now = step.before;
    }
    if (step.done) step.after = now;
  }
}

// The lock of the run's folders, as a run takes it.
int LockFolders(const JournalRun& run, RunLock& lock) {
  if (!run.header.device.empty()) return 0;  // no local folder to guard
  std::vector<std::string> folders{run.header.sourcePath};
  if (run.header.renameType != SimpleRename && !run.header.renamePath.empty()) folders.push_back(run.header.renamePath);
  std::string busy;
  const int error = lock.Acquire(folders, kLockWaitMs, busy);
  if (error != 0)
    LogFormat("Folder %s is Being Renamed by Another Run ... Please Try Again Later !!!",
              busy.empty() ? run.header.sourcePath.c_str() : busy.c_str());
  return error;
}

// Removes the partial copies of a dead run; the number that could not be
// removed (each logged), which keep the run from counting as taken back.
int RemovePartials(const JournalRun& run) {
  if (!run.header.device.empty()) return 0;  // its paths are names on the device, not local folders
  std::vector<std::string> folders{run.header.sourcePath};
  if (!run.header.renamePath.empty()) folders.push_back(run.header.renamePath);
  int left = 0;
  for (const std::string& folder : folders) {
    std::vector<std::pair<std::string, int>> notRemoved;
    for (const std::string& stale : RemoveStalePartials(folder, &notRemoved))
      LogFormat("Partial Copy '%s' Left by an Interrupted Run Removed", stale.c_str());
    for (const auto& [path, error] : notRemoved)
      LogFormat("Error Removing Partial Copy %s%s", path.c_str(),
                FormatSystemError(error).c_str());
    left += static_cast<int>(notRemoved.size());
  }
  return left;
}

// Reads a device run's folder, or says why it cannot.
bool ReadDeviceFolder(const JournalRun& run, PortableDeviceBackend* backend, DeviceRunFolder& folder,
                      JournalRepair& repair) {
  if (run.header.device.empty()) return true;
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
  const JournalRun asWritten = run;
  SettleDeviceSteps(run, folder);
  int done = 0, notDone = 0;
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const JournalStep& step = run.steps[i];
    if (step.op != kStepDeviceRename || asWritten.steps[i].done || step.failed) continue;
    if (step.done) {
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
  if (highest < 0 || static_cast<std::uint32_t>(highest) <= GetPictureCounter(settings)) return;
  SetPictureCounter(settings, static_cast<std::uint32_t>(highest));
  LogFormat("Picture Counter Brought Up to %d, the Highest Value the Interrupted Run Used", highest);
}

JournalRepair UndoJournalRun(const std::string& journalFile, PortableDeviceBackend* backend,
                             const std::function<void(int, int)>& progress) {
  JournalRepair repair;
  JournalRun run;
  // The folders come from the header; the steps are read only under their
  // lock, so that an undo that waited for another sees what that one did.
  if (!ReadJournalHeader(journalFile, run.header)) {
    ReadForRepair(journalFile, run, repair);  // says why, and marks it unreadable
    return repair;
  }
  RunLock lock;
  if (LockFolders(run, lock) != 0) {
    repair.busy = true;
    return repair;
  }
  if (!ReadForRepair(journalFile, run, repair)) return repair;
  if (run.undone) {
    LogFormat("Run %s was Already Undone ... Nothing Done", run.header.runId.c_str());
    repair.alreadyUndone = true;
    return repair;
  }
  JournalMarks marks;
  if (int error = marks.Open(journalFile); error != 0) {
    LogFormat("Unable to Write the Rename Journal %s%s ... Nothing Done !!!", journalFile.c_str(),
              FormatSystemError(error).c_str());
    repair.journalUnwritable = true;
    return repair;
  }
  DeviceRunFolder deviceFolder;
  if (!ReadDeviceFolder(run, backend, deviceFolder, repair)) return repair;
  if (run.header.renameType == kJournalDeletion)
    LogFormat("Undoing Deletion %s in %s", run.header.runId.c_str(), run.header.sourcePath.c_str());
  else
    LogFormat("Undoing Run %s (%s Rename in %s)", run.header.runId.c_str(), RenameTypeWord(run.header.renameType),
              run.header.sourcePath.c_str());
  SettleOpenSteps(run);
  if (!run.header.device.empty()) SettleDeviceSteps(run, deviceFolder);
  repair.notDone += RemovePartials(run);
  const JournalStepPairs pairs(run);
  const int toTakeBack = static_cast<int>(
      std::count_if(run.steps.begin(), run.steps.end(), [](const JournalStep& step) { return step.done && !step.undone; }));
  int seen = 0;
  for (auto it = run.steps.rbegin(); it != run.steps.rend(); ++it) {
    if (!it->done || it->undone) continue;
    if (progress) progress(seen++, toTakeBack);
    if (repair.notRecorded) {  // stopped: the rest is left as it is
      ++repair.notDone;
      continue;
    }
    const bool takenBack = it->op == kStepDeviceRename
                               ? UndoDeviceStep(backend ? *backend : DefaultPortableDeviceBackend(), deviceFolder, *it)
                               : UndoFileStep(pairs, *it);
    if (!takenBack) {
      ++repair.notDone;
      continue;
    }
    ++repair.done;
    if (int error = marks.Undone(it->seq); error != 0) {
      // What was taken back is found taken back by the next undo.
      LogFormat("Unable to Write the Rename Journal %s%s ... Undo Stopped !!!", journalFile.c_str(),
                FormatSystemError(error).c_str());
      repair.notRecorded = true;
      continue;
    }
    it->undone = true;
  }
  if (progress) progress(toTakeBack, toTakeBack);
  if (repair.notDone == 0 && !repair.notRecorded) {
    if (int error = marks.Finish(!run.finished); error != 0) {
      LogFormat("Unable to Write the Rename Journal %s%s ... the Run is Not Marked Undone !!!", journalFile.c_str(),
                FormatSystemError(error).c_str());
      repair.notRecorded = true;
    }
  }
  LogFormat("%d Step%sTaken Back, %d Step%sLeft as they are", repair.done, PluralS(repair.done), repair.notDone,
            PluralS(repair.notDone));
  return repair;
}

JournalRepair FinishJournalRun(const std::string& journalFile, PortableDeviceBackend* backend) {
  JournalRepair repair;
  JournalRun run;
  if (!ReadForRepair(journalFile, run, repair)) return repair;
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
  const JournalRun asWritten = run;
  SettleOpenSteps(run);
  CompleteStartedSteps(journalFile, asWritten, run, repair);
  return repair;
}

}  // namespace lx
