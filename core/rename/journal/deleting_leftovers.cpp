#include "rename/journal/deleting_leftovers.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/file_compare.h"
#include "platform/file_ops.h"
#include "platform/partial_files.h"
#include "platform/paths.h"
#include "platform/run_lock.h"
#include "platform/system_calls.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/run/copy_check.h"
#include "rename/journal/journal_check.h"
#include "rename/journal/journal_finish.h"
#include "rename/journal/run_journal.h"

namespace lx {

namespace {


bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The step whose file the leftover is, in this folder: a copy the run made
// (by the identity it left) or a source it was deleting (by its identity then).
const JournalStep* StepOf(const JournalRun& run, const std::string& folder, const FileIdentity& id) {
  for (const JournalStep& step : run.steps) {
    if (step.op == kStepCopy && step.done && SameInode(id, step.after) && SplitPath(step.to).dir == folder) return &step;
    if ((step.op == kStepDelete || step.op == kStepErase) && SameInode(id, step.before) &&
        SplitPath(step.from).dir == folder)
      return &step;
  }
  return nullptr;
}

void PutBack(const std::string& hidden, const std::string& name) {
  if (int error = RenameNoReplace(hidden, name); error == 0)
    LogFormat("File '%s' Half Deleted by an Interrupted Run Put Back as '%s'", hidden.c_str(), name.c_str());
  else
    LogFormat("File '%s' Half Deleted by an Interrupted Run Left Under this Name: it Cannot Go Back to '%s'%s",
              hidden.c_str(), name.c_str(), FormatSystemError(error).c_str());
}

}  // namespace

void SettleDeletingLeftovers(JournalRun& run) {
  for (const std::string& folder : RunFolders(run)) {
    for (const DeletingLeftover& leftover : FindDeletingLeftovers(folder)) {
      FileIdentity id;
      if (!IdentityOfPath(leftover.path, id)) continue;
      const JournalStep* step = StepOf(run, folder, id);
      if (step && step->op == kStepCopy) {
        // An undo was removing the run's copy: done once the source is back.
        FileIdentity source;
        const bool sourceBack = IsRegularFile(leftover.path) && IdentityOfPath(step->from, source) &&
                                !SameInode(source, id) && SameFileContent(step->from, leftover.path);
        if (sourceBack && sys::Unlink(leftover.path.c_str()) == 0) {
          LogFormat("File '%s' Made by the Run Removed", step->to.c_str());
          if (!step->undone) AppendJournalRecord(run.file, StrFormat("U\t%d", step->seq));
          continue;
        }
        PutBack(leftover.path, step->to);
        continue;
      }
      PutBack(leftover.path, step ? step->from : folder + leftover.name);
    }
  }
}

void SettleAllDeletingLeftovers() {
  for (const std::string& file : ListJournals()) {
    JournalRun run;
    if (HeldByLiveRun(file) || !ReadSoundJournal(file, run) || run.undone || !run.header.device.empty()) continue;
    // A run or an undo still at work on these folders has its leftovers in hand.
    RunLock lock;
    std::vector<std::string> folders{run.header.sourcePath};
    if (!run.header.renamePath.empty()) folders.push_back(run.header.renamePath);
    std::string busy;
    if (lock.Acquire(folders, 0, busy) != 0) continue;
    SettleDeletingLeftovers(run);
  }
}

}  // namespace lx
