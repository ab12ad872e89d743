// What the rename journal costs: the same simple rename of a folder of photos
// (10,000 by default, LX_BENCH_RENAME_FILES to change) with the counter mask,
// step by step through the rename executor, once with every step journaled
// (intent before, done after) and once without a journal. Listing the folder
// and making its fresh copy are not timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/run/rename_executor.h"
#include "rename/list/rename_list.h"
#include "rename/journal/run_journal.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"
#include "bench_main.h"

namespace {

namespace fs = std::filesystem;

// A missing, non-numeric or non-positive LX_BENCH_RENAME_FILES falls back to 10,000; for example
// "abc" and "-5" both give 10,000.
int FileCount() {
  const char* text = std::getenv("LX_BENCH_RENAME_FILES");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 10000;
}

// The files hold only the text "photo", which is enough here because the mask uses no Exif field;
// they are written once and copied for each iteration.
const std::string& MasterFolder() {
  static lx::test::TempDir master("lx-bench-journal-master");
  static bool made = false;
  if (!made) {
    for (int i = 0; i < FileCount(); ++i)
      lx::test::WriteFile(lx::StrFormat("%s/IMG_%05d.jpg", master.Path().c_str(), i), "photo");
    made = true;
  }
  return master.Path();
}

void RenameFolder(benchmark::State& state, bool journaled) {
  lx::test::TempDir work("lx-bench-journal");
  lx::test::TempDir stateHome("lx-bench-journal-state");
  // Points XDG_STATE_HOME at a temporary folder for the whole process, so state written during the
  // runs stays out of the user's own.
  setenv("XDG_STATE_HOME", stateHome.Path().c_str(), 1);
  const std::string folder = work.File("photos") + "/";
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from a fresh copy, since the previous one was renamed in place.
    fs::remove_all(folder);
    fs::copy(MasterFolder(), folder);
    lx::test::TempDir config("lx-bench-journal-config");
    lx::SettingsStore settings(config.Path());
    settings.SetNumber("ShowRenameOutline", 0);
    lx::CLorvexandrinEngine engine(settings);
    engine.LoadEngineSettings(false);
    engine.UseFolderSource(folder);
    engine.SetRenamePath(folder);
    engine.SetRenameType(lx::SimpleRename);
    lx::NoKeywordSource keywords;
    lx::test::ScriptedPrompts prompts;
    lx::CMaskData mask;
    lx::RenameListModel list(engine, prompts, keywords, mask);
    list.SetMaskText("P%C6");
    list.RefreshList(lx::RunList);
    // The count returned here bounds the timed loop over list rows.
    const int count = list.ApplyRenamingMask(folder, folder);
    lx::RenameExecutor executor(engine, prompts, 0, 0);
    lx::RunJournal journal;
    state.ResumeTiming();
    // The journal is opened inside the timed part, so its cost is measured; a nonzero result stops
    // the benchmark.
    if (journaled) {
      if (journal.Open({{}, 0, lx::SimpleRename, folder, folder, "P%C6", "bench", {}}) != 0)
        state.SkipWithError("journal not written");
      executor.SetJournal(&journal);
    }
    // Renames one listed row at a time, the only work timed in the run without a journal.
    for (int i = 0; i < count; ++i) executor.RenameListedFile(*list.Row(i), folder, folder);
    // Finish closes the run's journal after the last step.
    if (journaled) journal.Finish();
    state.PauseTiming();
    // Checked with the clock paused: every file of the master folder must have been renamed.
    if (executor.RenamedCount() != FileCount()) state.SkipWithError("not every file renamed");
    state.ResumeTiming();
  }
  state.counters["files_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * FileCount(), benchmark::Counter::kIsRate);
}

void BM_SimpleRenameWithoutJournal(benchmark::State& state) { RenameFolder(state, false); }
BENCHMARK(BM_SimpleRenameWithoutJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SimpleRenameWithJournal(benchmark::State& state) { RenameFolder(state, true); }
BENCHMARK(BM_SimpleRenameWithJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return lx::bench::RunBenchmarks(argc, argv); }
