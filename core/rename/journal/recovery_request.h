// The desktop program's start: rename runs that a crash or a kill cut short
// are reported, one log line each, and the user is asked once whether to
// finish them now or leave them for later.
#pragma once

#include <string>
#include <vector>

#include "rename/journal/run_journal.h"

namespace lx {

class Prompts;
class SettingsStore;

struct RecoveryOutcome {
  int found = 0;     // interrupted runs found
  int finished = 0;  // runs whose every started step is now complete
  int notDone = 0;   // steps that could not be completed (each has its log line)
  bool asked = false;
  bool accepted = false;
};

// The rich-text request naming each interrupted run.
std::string BuildRecoveryRequest(const std::vector<JournalRun>& runs);

// Finds the interrupted runs; when there are any, logs them and asks. On OK
// each is finished and the picture counter brought up to what it used; on
// Cancel nothing changes and the journals stay for a later recovery.
RecoveryOutcome OfferRecovery(SettingsStore& settings, Prompts& prompts);

}  // namespace lx
