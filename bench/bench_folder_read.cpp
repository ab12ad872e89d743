// How long a folder of small photos takes to list, by the command line's
// read (the rename list alone) and by the desktop program's rename view,
// driven offscreen with its progress dialog and thumbnails off. The two
// should stay close: the view only adds the event loop's turns.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <sys/resource.h>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "photo_cache.h"
#include "rename/list/rename_list.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "scripted_prompts.h"
#include "storage/database.h"
#include "storage/settings_store.h"
#include "storage/sqlite.h"
#include "temp_dir.h"
#include "bench_main.h"

namespace {

constexpr const char* kMask = "%Y-%m-%d %H-%M-%S";

// The world both readers share: private settings and database over the cached folder.
struct ReadWorld {
  explicit ReadWorld(int count) : folder(lx::bench::CachedPhotoFolder(count)) {
    engine.UseFolderSource(folder);
    engine.SetRenamePath(folder);
    engine.SetSelectionFilter("*.jpg");
    settings.SetText(lx::setting::kRenamingMask, kMask);
  }
  std::string folder;
  lx::test::TempDir config{"lx-bench-read-config"};
  lx::test::TempDir data{"lx-bench-read-data"};
  lx::SettingsStore settings{config.Path()};
  lx::CLorvexandrinEngine engine{settings};
  lx::test::ScriptedPrompts prompts;
};

void BM_CliRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ReadWorld world(count);
  lx::NoKeywordSource keywords;
  lx::RenameListModel list(world.engine, world.prompts, keywords);
  list.SetMaskText(kMask);
  for (auto _ : state) {
    list.RequestReread();
    list.RefreshList(lx::RunList);
  }
  if (list.RowCount() != count) state.SkipWithError("not every photo was listed");
  state.counters["files_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

// The desktop program's rename view over the world's folder, offscreen, in a thumbnail mode.
struct ViewWorld : ReadWorld {
  ViewWorld(int count, int thumbnailMode) : ReadWorld(count) {
    database.CheckDatabasePath([&]() -> std::optional<std::string> { return data.Path(); });
    settings.SetNumber(lx::setting::kThumbNailDisplayType, static_cast<std::uint32_t>(thumbnailMode));
    view = std::make_unique<lx::gui::CRenameFileView>(engine, sql, prompts, preview.get());
    view->KeepListOnNextShow();
    view->OnInitialUpdate();
    view->resize(900, 600);
    view->show();
    QApplication::processEvents();
  }
  lx::CSQLite sql{&prompts};
  lx::LorvexandrinDatabase database{sql, settings, prompts};
  std::unique_ptr<lx::gui::CDockablePreview> preview = std::make_unique<lx::gui::CDockablePreview>();
  std::unique_ptr<lx::gui::CRenameFileView> view;
};

void BM_ViewRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ViewWorld world(count, lx::gui::ThumbnailNone);
  int files = 0;
  for (auto _ : state) {
    world.view->RequestReread();
    world.view->RefreshList(lx::RunList);
    files = world.view->Model().RowCount();
  }
  if (files != count) state.SkipWithError("not every photo was listed");
  state.counters["files_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

// The desktop program's read with high resolution thumbnails, the view's kept
// number of them bounded: what a very large folder costs in memory. The
// process's peak resident size is reported; run it alone (by the filter) for
// a figure of its own.
void BM_ViewReadThumbnails(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ViewWorld world(count, lx::gui::ThumbnailHighRes);
  lx::gui::CRenameFileView& view = *world.view;
  int files = 0;
  for (auto _ : state) {
    view.RequestReread();
    view.RefreshList(lx::RunList);
    view.Thumbnails().WaitForAll();
    QApplication::processEvents();
    // Scrolled through as a user would look: the rows shown ask for theirs.
    QScrollBar* bar = view.List()->verticalScrollBar();
    for (int step = 1; step <= 10; ++step) {
      bar->setValue(bar->maximum() * step / 10);
      QApplication::processEvents();
      view.Thumbnails().WaitForAll();
      QApplication::processEvents();
    }
    files = view.Model().RowCount();
  }
  if (files != count) state.SkipWithError("not every photo was listed");
  state.counters["thumbnails_kept"] = view.Thumbnails().Count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["files_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_CliRead)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRead)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewReadThumbnails)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  lx::bench::UsePrivateUserFolders();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
