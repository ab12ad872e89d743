/*
 * Decides whether a read journal is sound enough to act on, and moves an unsound one out of the
 * way. JournalHeaderDamage checks the run id, the rename type's range and the shape of the
 * header's paths. JournalDamage adds a check of each step's kind and paths. SetAsideDamagedJournal
 * renames the file to a free ".damaged" name without replacing anything. ReadSoundJournal sets
 * aside a journal that fails to read with a reason, unless a live run holds it.
 */
#include "rename/journal/journal_check.h"

#include "base/log.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/journal/run_journal.h"

namespace lx {

namespace {

bool Absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A device run's paths are names on the device; a local run's are absolute.
bool PathSound(const JournalHeader& header, const std::string& path) {
  // An empty device field marks a local run, whose paths must be absolute; a device run's paths
  // only need to be non-empty.
  return header.device.empty() ? Absolute(path) : !path.empty();
}

bool KnownStep(const std::string& op) {
  for (const char* known : {kStepRename, kStepPark, kStepCopy, kStepDelete, kStepTrash, kStepErase, kStepDeviceRename})
    if (op == known) return true;
  return false;
}

}  // namespace

std::string JournalHeaderDamage(const JournalHeader& header) {
  if (header.runId.empty()) return "no run id";
  // Only rename types from kJournalDeletion through TargetRenameDelete, inclusive, pass.
  if (header.renameType < kJournalDeletion || header.renameType > TargetRenameDelete) return "an unknown rename type";
  if (!PathSound(header, header.sourcePath)) return "an empty or relative source path";
  if (header.device.empty() && !header.renamePath.empty() && !Absolute(header.renamePath))
    return "a relative rename path";
  // A local run of a type above SimpleRename needs a rename path; device runs are exempt.
  if (header.device.empty() && header.renameType > SimpleRename && header.renamePath.empty()) return "no rename path";
  return {};
}

std::string JournalDamage(const JournalRun& run) {
  if (std::string why = JournalHeaderDamage(run.header); !why.empty()) return why;
  for (const JournalStep& step : run.steps) {
    if (!KnownStep(step.op)) return StrFormat("step %d of an unknown kind", step.seq);
    // Trash and erase steps have no target, so their to is not checked; only park steps have their
    // final path checked.
    const bool hasTarget = step.op != kStepTrash && step.op != kStepErase;
    if (!PathSound(run.header, step.from) || (hasTarget && !PathSound(run.header, step.to)) ||
        (step.op == kStepPark && !PathSound(run.header, step.final)))
      return StrFormat("an empty or relative path in step %d", step.seq);
  }
  return {};
}

std::string SetAsideDamagedJournal(const std::string& file, const std::string& why) {
  std::string aside = file + ".damaged";
  int error = RenameNoReplace(file, aside);
  // If ".damaged" and ".damaged-2" already exist, the file ends as ".damaged-3"; any error other
  // than EEXIST, or reaching 99, ends the tries.
  for (int n = 2; error == EEXIST && n < 100; ++n) error = RenameNoReplace(file, aside = file + StrFormat(".damaged-%d", n));
  if (error != 0) {
    LogFormat("The Rename Journal %s is Damaged (%s) and Cannot be Set Aside%s ... Nothing Done with it !!!",
              file.c_str(), why.c_str(), FormatSystemError(error).c_str());
    return {};
  }
  LogFormat("The Rename Journal %s is Damaged (%s) ... Set Aside as %s, Nothing Done with it !!!", file.c_str(),
            why.c_str(), aside.c_str());
  return aside;
}

bool ReadSoundJournal(const std::string& file, JournalRun& run, int* damaged) {
  std::string why;
  // A failure with an empty reason sets nothing aside and counts nothing.
  if (ReadJournal(file, run, &why)) return true;
  // A run still going may be between its first bytes and its header.
  if (!why.empty() && !HeldByLiveRun(file)) {
    SetAsideDamagedJournal(file, why);
    // Counted once the set-aside is tried, even when the rename failed.
    if (damaged) ++*damaged;
  }
  return false;
}

}  // namespace lx
