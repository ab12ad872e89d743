// The picture counter values of a rename run. The run names its rows from the
// stored counter and stores the highest value its rows hold before the first
// file is touched, as one compare-and-store against every other process of
// the program: two runs started together in two folders never hand out the
// same number. Values a run took but did not use are given back at its end
// while no other run took values since.
#pragma once

#include <string>
#include <vector>

namespace lx {

class RenameListModel;

struct RunCounterTake {
  bool ok = false;
  std::string refusal;  // why the run cannot start, when not ok
  int first = 0;        // the stored counter the names start after
  int taken = 0;        // the counter stored for the run (first when its names use none)
};

// Applies the mask to the list's rows in the run's mode (names, duplicates,
// collisions, as ApplyRenamingMask does) and takes the counter values the
// rows of indices hold. When another process took values meanwhile the rows
// are named again from the new counter. Refused when the counter cannot be
// stored or the rows need numbers past the largest one.
RunCounterTake NameRowsAndTakeCounter(RenameListModel& list, int mode, const std::vector<int>& indices,
                                      const std::string& sourcePath, const std::string& renamePath);

// After the run: lowers the stored counter from take.taken to the highest
// value a row used (never below take.first), unless another run took values since.
void ReturnUnusedCounter(RenameListModel& list, const RunCounterTake& take, int highestUsed);

}  // namespace lx
