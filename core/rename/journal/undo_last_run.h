// The desktop program's "Undo Last Rename": the newest run on a folder that
// can still be taken back, and the request that names it before it is.
#pragma once

#include <string>

#include "rename/journal/run_journal.h"

namespace lx {

class RenameListModel;

// The newest journal of a run on sourcePath that can be taken back: finished,
// not undone, with at least one file renamed or copied. False when there is
// none (runs interrupted by a crash go through recovery instead).
bool FindLastUndoableRun(const std::string& sourcePath, JournalRun& run);

// The files a run renamed or copied (a backup's copy and rename count once).
int RunFileCount(const JournalRun& run);

// The rich-text request naming the run: its start time, folder, type and file
// count, and that the picture counter is not set back.
std::string BuildUndoRequest(const JournalRun& run);

// Asks, then takes back the last run on the list's source folder with the
// folder watch stopped; each step and the result go to the log, and a step
// that could not be taken back is also reported in a warning. False when
// there was no run to take back or the user declined.
bool UndoLastRename(RenameListModel& list);

}  // namespace lx
