// The folder read of the rename list with its metadata read on one thread
// (as it was) and on several, for 20,000 small photos in one folder and in a
// tree of sub-folders; and the same reads with a latency added to every file
// open, standing in for a memory card or a network share whose files are not
// in the page cache.
//
//   bench_parallel_read [--benchmark_filter=...]
//
// The photos are made once in a temporary folder: one small JPEG with a
// camera-like date taken, copied with a date of its own per file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "imaging/exif_access.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "photo_factory.h"
#include "platform/ordered_work.h"
#include "platform/text.h"
#include "rename/list/rename_list.h"
#include "rename/list/source_folder.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"
#include "bench_main.h"

namespace {

constexpr int kPhotos = 20000;

// n photos, in one folder or spread over 100 sub-folders two levels deep; made once.
const std::string& PhotoFolder(bool tree) {
  static lx::test::TempDir root("lx-bench-parallel");
  static std::map<bool, std::string> folders;
  if (auto found = folders.find(tree); found != folders.end()) return found->second;
  const std::string folder = root.Path() + (tree ? "/tree" : "/flat");
  const std::string marker = "2020:01:01 00:00:00";
  lx::test::WritePhotoTakenAt(root.Path() + "/template.jpg", marker);
  const std::string bytes = lx::test::ReadFile(root.Path() + "/template.jpg");
  for (int i = 0; i < kPhotos; ++i) {
    std::string copy = bytes;
    const std::string date =
        lx::StrFormat("2021:%02d:%02d %02d:%02d:%02d", 1 + (i / 28) % 12, 1 + i % 28, (i / 60) % 24, i % 60, i % 60);
    for (size_t pos = 0; (pos = copy.find(marker, pos)) != std::string::npos; pos += marker.size())
      copy.replace(pos, marker.size(), date);
    const std::string sub = tree ? lx::StrFormat("/%02d/%d", i % 10, (i / 10) % 10) : "";
    lx::test::WriteFile(lx::StrFormat("%s%s/IMG_%05d.jpg", folder.c_str(), sub.c_str(), i), copy);
  }
  std::fprintf(stderr, "made %d photos of %zu bytes in %s\n", kPhotos, bytes.size(), folder.c_str());
  return folders.emplace(tree, folder).first->second;
}

// The whole folder read of the rename list, as `lorvexandrin-cli list` does it.
void ListFolder(benchmark::State& state, bool tree) {
  const int workers = static_cast<int>(state.range(0));
  const std::string& folder = PhotoFolder(tree);
  lx::test::TempDir config("lx-bench-parallel-config");
  lx::SettingsStore settings(config.Path());
  lx::CLorvexandrinEngine engine(settings);
  engine.LoadEngineSettings(false);
  engine.UseFolderSource(folder + "/");
  engine.SetRenamePath(folder + "/");
  engine.SetIncludeSubFolders(tree);
  lx::NoKeywordSource keywords;
  lx::test::ScriptedPrompts prompts;
  lx::CMaskData mask;
  lx::RenameListModel list(engine, prompts, keywords, mask);
  list.SetReadWorkers(workers);
  list.SetMaskText("%Y-%m-%d %H-%M-%S %C4");
  for (auto _ : state) {
    list.RequestReread();
    list.RefreshList(lx::RunList);
    if (list.RowCount() != kPhotos) state.SkipWithError("not every photo was listed");
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPhotos, benchmark::Counter::kIsRate);
}

void BM_ListFolder(benchmark::State& state) { ListFolder(state, false); }
void BM_ListTree(benchmark::State& state) { ListFolder(state, true); }

// The per-file read of the list (file times, open, metadata) with a latency
// before each open: the wait of a slow medium, which threads overlap.
void BM_ReadWithLatency(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const auto latency = std::chrono::microseconds(state.range(1));
  const std::string& folder = PhotoFolder(false);
  std::vector<std::string> names;
  lx::ListFolderFiles(folder, names);
  names.resize(2000);
  for (auto _ : state) {
    int valid = 0;
    lx::ProduceInOrder<lx::CRenameFileData>(
        static_cast<int>(names.size()), workers,
        [&](int i) {
          std::this_thread::sleep_for(latency);
          lx::CRenameFileData data;
          lx::FileStatusTimes times;
          const std::string path = folder + "/" + names[static_cast<size_t>(i)];
          lx::ReadFileStatusTimes(path, times);
          lx::OpenedPhoto photo = lx::OpenPhoto(path);
          lx::ReadExifData(&photo, data);
          return data;
        },
        [&](int, lx::CRenameFileData& data) { valid += data.ExifDateValid ? 1 : 0; });
    if (valid != static_cast<int>(names.size())) state.SkipWithError("a photo had no date taken");
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * names.size(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ListFolder)
    ->Arg(1)
    ->Arg(2)
    ->Arg(lx::DefaultReadWorkers())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_ListTree)
    ->Arg(1)
    ->Arg(lx::DefaultReadWorkers())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_ReadWithLatency)
    ->Args({1, 500})
    ->Args({2, 500})
    ->Args({lx::DefaultReadWorkers(), 500})
    ->Args({8, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) { return lx::bench::RunBenchmarks(argc, argv); }
