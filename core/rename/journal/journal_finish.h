// Finishing an interrupted local run once its open steps are settled from the
// files: each started step is completed, or marked as not done for good when
// the files no longer allow it (a name taken, a file changed), or left open
// when the system failed it, so that a later recovery tries again. Every step
// recovery takes is journaled before it is taken, as in a run, and the run is
// marked finished only when no step is left open.
#pragma once

#include <string>
#include <vector>

namespace lx {

struct JournalRepair;
struct JournalRun;

// asWritten: the run as read, before its open steps were settled.
void CompleteStartedSteps(const std::string& journalFile, const JournalRun& asWritten, JournalRun& run,
                          JournalRepair& repair);

// The local folders a run worked in: its source and rename folders and the
// folder of every path its steps name, each once.
std::vector<std::string> RunFolders(const JournalRun& run);

}  // namespace lx
