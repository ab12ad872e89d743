// The "recover" command's work: every run a crash or a kill cut short is
// finished (or taken back), after the files an interrupted deletion left
// hidden are settled and damaged journals are set aside.
#pragma once

namespace lx {

class SettingsStore;

struct RecoverySummary {
  int runs = 0;          // interrupted runs found
  int damaged = 0;       // damaged journals set aside
  int notDone = 0;       // steps not done (each has its log line)
  bool refused = false;  // a run's folders were busy or its journal could not be read
  bool deviceMissing = false;
};

// Finishes (undo: takes back) every interrupted run, bringing the picture
// counter up to what each used first.
RecoverySummary RecoverInterruptedRuns(SettingsStore& settings, bool undo);

}  // namespace lx
