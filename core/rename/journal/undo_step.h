// Taking back one done step of a journaled run. Each step checks the files
// first and counts as taken back when an earlier undo, cut short before it
// could record so, already did it; so an undo can be run again after any kill.
// A copy the run made is removed only once its source is back in place with
// the same bytes; otherwise the copy is where the photo is, and it stays.
#pragma once

namespace lx {

class JournalStepPairs;
struct JournalStep;

// Takes back step (done, not undone) of the run that pairs indexes, whose
// later steps have been taken back first (and are marked undone in the run);
// true when it is taken back now. A step that cannot be is left as it is with
// its log line.
bool UndoFileStep(const JournalStepPairs& pairs, const JournalStep& step);

}  // namespace lx
