// Files a killed process was deleting: a deletion first moves the file to
// ".lx-deleting-<pid>-<n>-<name>" beside its name, so a kill between the move
// and the removal leaves it there, hidden. Recovery finds these in the
// folders a run worked in and settles them: the run's own copy, which only an
// undo removes, goes when its source is verified back in place (same bytes);
// anything else goes back under the name it had.
#pragma once

namespace lx {

struct JournalRun;

// Settles the leftovers in the folders of run (read under its folders' lock).
// A copy removed here is marked taken back in the run's journal.
void SettleDeletingLeftovers(JournalRun& run);

// The same for every run in the journal that is not undone and whose folders
// no other run holds: a killed undo leaves its run marked finished.
void SettleAllDeletingLeftovers();

}  // namespace lx
