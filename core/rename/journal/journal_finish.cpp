#include "rename/journal/journal_finish.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/file_compare.h"
#include "platform/file_ops.h"
#include "platform/partial_files.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/run/copy_check.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"

namespace lx {

namespace {

// What became of a step recovery tried.
enum class Result {
  kDone,
  kNotDone,  // the files do not allow it: marked, never tried again
  kLater,    // the system failed it: left open for a later recovery
  kDropped,  // not carried on (nothing of it happened): marked, not a failure
};

class Finisher {
 public:
  Finisher(const std::string& file, JournalRun& run, JournalRepair& repair) : file_(file), run_(run), repair_(repair) {}

  bool Stopped() const { return stopped_; }
  bool LeftOpen() const { return leftOpen_; }

  // Writes what became of step seq; pathNow names the file it left.
  void Record(int seq, Result result, const std::string& pathNow) {
    if (stopped_) return;
    int error = 0;
    if (result == Result::kDone) {
      FileIdentity after;
      IdentityOfPath(pathNow, after);
      error = AppendDoneRecord(file_, run_, seq, after);
      ++repair_.done;
    } else if (result == Result::kNotDone || result == Result::kDropped) {
      error = AppendFailedRecord(file_, run_, seq);
      repair_.notDone += result == Result::kNotDone;
    } else {
      leftOpen_ = true;
      ++repair_.notDone;
    }
    if (error != 0) Stop(error);
  }

  // Something to try again later, said in its own log line.
  void LeaveOpen() { leftOpen_ = true; }

  // A step found done from the files, recorded as such.
  void RecordFound(const JournalStep& step) {
    if (stopped_) return;
    if (int error = AppendDoneRecord(file_, run_, step.seq, step.after); error != 0) Stop(error);
  }

  // A new step, written before it is taken; false when it cannot be.
  bool Begin(JournalStep& step) {
    if (stopped_) return false;
    if (int error = AppendIntentRecord(file_, run_, step); error != 0) {
      Stop(error);
      return false;
    }
    return true;
  }

 private:
  void Stop(int error) {
    LogFormat("Unable to Write the Rename Journal %s%s ... Recovery Stopped !!!", file_.c_str(),
              FormatSystemError(error).c_str());
    stopped_ = true;
    leftOpen_ = true;
  }

  const std::string& file_;
  JournalRun& run_;
  JournalRepair& repair_;
  bool stopped_ = false;
  bool leftOpen_ = false;
};


Result RenameStep(const JournalStep& step, bool back = false) {
  FileIdentity now;
  const bool there = IdentityOfPath(step.from, now);
  if (!there || !SameInode(now, step.before)) {
    LogFormat("File '%s' Not Renamed as '%s': it Moved Since the Run ... Left as it is", step.from.c_str(),
              step.to.c_str());
    return Result::kNotDone;
  }
  if (int error = RenameNoReplace(step.from, step.to); error != 0) {
    LogFormat("Error Renaming File %s to %s%s", step.from.c_str(), step.to.c_str(), FormatSystemError(error).c_str());
    return error == EEXIST ? Result::kNotDone : Result::kLater;
  }
  LogFormat(back ? "File '%s' Moved Back to '%s'" : "File '%s' Renamed as '%s'", step.from.c_str(), step.to.c_str());
  return Result::kDone;
}

Result CopyStep(const JournalStep& step) {
  FileIdentity now;
  if (!IdentityOfPath(step.from, now) || !SameFile(now, step.before)) {
    LogFormat("File '%s' Not Copied as '%s': it %s Since the Run ... Left as it is", step.from.c_str(),
              step.to.c_str(), PathExists(step.from) ? "Changed" : "Moved");
    return Result::kNotDone;
  }
  if (int error = CopyFileNoReplace(step.from, step.to, true); error != 0) {
    LogFormat("Error Copying File %s to %s%s", step.from.c_str(), step.to.c_str(), FormatSystemError(error).c_str());
    return error == EEXIST ? Result::kNotDone : Result::kLater;
  }
  LogFormat("File '%s' Copied and Renamed as '%s'", step.from.c_str(), step.to.c_str());
  return Result::kDone;
}

// A source goes only while its copy is the one the run made and holds its bytes.
Result DeleteStep(const JournalRun& run, const JournalStep& step) {
  const JournalStep* copy = nullptr;
  for (const JournalStep& other : run.steps)
    if (other.op == kStepCopy && other.done && other.from == step.from && other.to == step.to) copy = &other;
  FileIdentity copied;
  if (!copy || !IdentityOfPath(step.to, copied) || !SameFile(copied, copy->after) || !SameFileContent(step.from, step.to)) {
    LogFormat("File '%s' Not Deleted: its Copy '%s' is Missing ... Both are Kept", step.from.c_str(), step.to.c_str());
    return Result::kNotDone;
  }
  const int error = DeleteFileIfSame(step.from, step.before);
  if (error == kErrorFileChanged) {
    LogFormat("File '%s' Not Deleted: Another File Took its Name Since it was Copied ... Both are Kept",
              step.from.c_str());
    return Result::kNotDone;
  }
  if (error != 0) {
    LogFormat("Error Deleting File %s%s", step.from.c_str(), FormatSystemError(error).c_str());
    return Result::kLater;
  }
  LogFormat("File '%s' Deleted", step.from.c_str());
  return Result::kDone;
}

Result TakeStep(const JournalRun& run, const JournalStep& step) {
  if (step.op == kStepRename) return RenameStep(step);
  if (step.op == kStepCopy) return CopyStep(step);
  if (step.op == kStepDelete) return DeleteStep(run, step);
  // A parking move, a deletion from the list or a device rename cut short is
  // not carried on: nothing of it happened, and the user chooses again.
  return Result::kDropped;
}

const char* PathLeft(const JournalStep& step) { return (step.op == kStepDelete ? step.from : step.to).c_str(); }

}  // namespace

std::vector<std::string> RunFolders(const JournalRun& run) {
  std::vector<std::string> folders;
  if (!run.header.device.empty()) return folders;  // names on the device, not local folders
  auto add = [&](const std::string& path, bool isFolder) {
    if (path.empty() || path.front() != '/') return;
    const std::string folder = isFolder ? WithTrailingSlash(path) : SplitPath(path).dir;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  add(run.header.sourcePath, true);
  add(run.header.renamePath, true);
  for (const JournalStep& step : run.steps) {
    add(step.from, false);
    add(step.to, false);
  }
  return folders;
}

void CompleteStartedSteps(const std::string& journalFile, const JournalRun& asWritten, JournalRun& run,
                          JournalRepair& repair) {
  Finisher finisher(journalFile, run, repair);
  // A partial copy of the run (or of a recovery killed before) goes first; one
  // that cannot go keeps the run open, so that a later recovery removes it.
  for (const std::string& folder : RunFolders(run)) {
    std::vector<std::pair<std::string, int>> notRemoved;
    for (const std::string& stale : RemoveStalePartials(folder, &notRemoved))
      LogFormat("Partial Copy '%s' Left by an Interrupted Run Removed", stale.c_str());
    for (const auto& [stale, error] : notRemoved) {
      LogFormat("Error Removing Partial Copy %s%s", stale.c_str(), FormatSystemError(error).c_str());
      finisher.LeaveOpen();
    }
  }
  const size_t written = run.steps.size();
  for (size_t i = 0; i < written; ++i)
    if (run.steps[i].done && !asWritten.steps[i].done) finisher.RecordFound(run.steps[i]);

  for (size_t i = 0; i < written && !finisher.Stopped(); ++i) {
    const JournalStep step = run.steps[i];
    if (step.done || step.failed) continue;
    finisher.Record(step.seq, TakeStep(run, step), PathLeft(step));
  }

  // A copy-and-delete run cut between a copy and its deletion: the source goes too.
  if (run.header.renameType == TargetRenameDelete) {
    for (size_t i = 0; i < run.steps.size() && !finisher.Stopped(); ++i) {
      const JournalStep copy = run.steps[i];
      if (copy.op != kStepCopy || !copy.done) continue;
      const bool hasDelete = std::any_of(run.steps.begin(), run.steps.end(), [&](const JournalStep& other) {
        return other.op == kStepDelete && other.from == copy.from && other.to == copy.to;
      });
      FileIdentity now;
      if (hasDelete || !IdentityOfPath(copy.from, now) || !SameFile(now, copy.before)) continue;
      JournalStep deletion;
      deletion.op = kStepDelete;
      deletion.from = copy.from;
      deletion.to = copy.to;
      deletion.before = now;
      if (finisher.Begin(deletion)) finisher.Record(deletion.seq, DeleteStep(run, deletion), deletion.from);
    }
  }

  // Parked files take the name they were parked for, or their old one; not
  // while a step that may free the name is still to be tried again.
  for (size_t i = 0; i < run.steps.size() && !finisher.LeftOpen(); ++i) {
    const JournalStep park = run.steps[i];
    FileIdentity now;
    if (park.op != kStepPark || !park.done || !IdentityOfPath(park.to, now) || !SameInode(now, park.before)) continue;
    JournalStep move;
    move.op = kStepRename;
    move.from = park.to;
    move.before = now;
    move.to = !PathExists(park.final) ? park.final : !PathExists(park.from) ? park.from : std::string();
    if (move.to.empty()) {
      LogFormat("File '%s' Left Under its Temporary Name: its Old and New Names are Taken", park.to.c_str());
      ++repair.notDone;
      continue;
    }
    if (finisher.Begin(move)) finisher.Record(move.seq, RenameStep(move, move.to == park.from), move.to);
  }

  if (!finisher.LeftOpen()) {
    if (int error = AppendJournalRecord(journalFile, "E"); error != 0) {
      LogFormat("Unable to Write the Rename Journal %s%s ... Recovery Stopped !!!", journalFile.c_str(),
                FormatSystemError(error).c_str());
      ++repair.notDone;
    }
  }
  LogFormat("%d Step%sof the Interrupted Run Finished, %d Step%sNot Done", repair.done, PluralS(repair.done),
            repair.notDone, PluralS(repair.notDone));
  if (finisher.LeftOpen())
    LogFormat("Interrupted Run %s is Not Finished Yet ... 'lorvexandrin-cli recover' Tries Again", run.header.runId.c_str());
}

}  // namespace lx
