// The rename run of the rename list: modes 1 (selected rows) and 2 (all rows).
#pragma once

#include <optional>

namespace lx {

class RenameListModel;

// What a rename run did, for the outline and the callers.
struct RenameRunResult {
  int fileCount = 0;
  int renamedCount = 0;
  int failedCount = 0;   // rows that did not do what the list showed
  bool stopped = false;  // the run stopped before its last row (the counter could not be stored)
  long long elapsedMs = 0;
  int companionCount = 0;  // companion files moved with their photos
};

// Runs the rename of the selected (mode 1) or all (mode 2) rows of a folder
// list; nothing when the run stopped before renaming anything.
std::optional<RenameRunResult> RenameRun(RenameListModel& list, int mode);

}  // namespace lx
