/*
 * Runs the recover command: unfinished journals are listed and damaged ones counted, hidden
 * deletion leftovers are settled, then each run's picture counter is raised from its journal
 * before the run is finished or undone.
 */
#include "rename/journal/recover_runs.h"

#include "base/log.h"
#include "rename/journal/deleting_leftovers.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"

namespace lx {

RecoverySummary RecoverInterruptedRuns(SettingsStore& settings, bool undo) {
  RecoverySummary summary;
  const std::vector<std::string> files = FindUnfinishedJournals(&summary.damaged);
  SettleAllDeletingLeftovers();
  summary.runs = static_cast<int>(files.size());
  // The log line appears only when there is neither a run to repair nor a damaged journal.
  if (files.empty() && summary.damaged == 0) LogMessage("No Interrupted Rename Run to Recover ... Nothing Done");
  for (const std::string& file : files) {
    JournalRun run;
    if (ReadJournal(file, run)) BringCounterUp(settings, run);
    const JournalRepair repair = undo ? UndoJournalRun(file) : FinishJournalRun(file);
    summary.notDone += repair.notDone;
    // refused and deviceMissing stay true once any run sets them, while notDone adds up over all
    // runs.
    summary.refused = summary.refused || repair.busy || repair.unreadable;
    summary.deviceMissing = summary.deviceMissing || repair.deviceMissing;
  }
  return summary;
}

}  // namespace lx
