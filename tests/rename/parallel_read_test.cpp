// A folder read with metadata read on several threads gives exactly the rows,
// counters and duplicate marks of a read of one file after the other, and
// calls the per-file callback and the progress on the calling thread in
// list order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "imaging/exif_access.h"
#include "photo_factory.h"
#include "platform/ordered_work.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

struct Listing {
  std::vector<std::vector<std::string>> cells;
  std::vector<int> counters;
  std::vector<int> callbackIndices;
  std::vector<int> progress;
  bool callbacksOnCaller = true;
  int pictureCounterAfter = 0;
};

Listing ListWith(const std::string& folder, int workers) {
  test::RenameListWorld world("lx-parallel");
  world.settings.SetNumber("PictureCounter", 100);
  world.Start();
  world.ChooseFolder(folder);
  world.engine.SetIncludeSubFolders(true);
  RenameListModel& list = world.list;
  list.LoadViewSettings();
  list.SetReadWorkers(workers);
  Listing out;
  const auto caller = std::this_thread::get_id();
  list.onFileRead = [&](const OpenedPhoto& photo, RenameListRow& row, int index) {
    out.callbackIndices.push_back(index);
    if (std::this_thread::get_id() != caller || photo.path != row.data.FilePath) out.callbacksOnCaller = false;
  };
  list.onProgress = [&](int done, int, const std::string&) { out.progress.push_back(done); };
  // A date, a counter and the old name, so order mistakes show in the names.
  list.SetMaskText("%Y%m%d_%C3_%F");
  EXPECT_TRUE(list.RefreshList(RunList));
  for (int i = 0; i < list.RowCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < kListColumnCount; ++c) row.push_back(list.ColumnText(i, c));
    out.cells.push_back(row);
    out.counters.push_back(list.Row(i)->data.CounterValue);
  }
  return out;
}

TEST(ParallelRead, GivesTheSameRowsAndCountersAsAReadOneByOne) {
  TempDir photos{"lx-parallel"};
  for (int i = 0; i < 50; ++i) {
    const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "a/" : "a/b/";
    // Every fifth photo has no date taken; names repeat across folders.
    const std::string path = photos.File(folder + StrFormat("img%02d.jpg", i % 20));
    if (i % 5 == 0)
      test::WritePhoto(path);
    else
      test::WritePhotoTakenAt(path, StrFormat("2020:0%d:1%d 10:00:00", 1 + i % 9, i % 10));
  }
  const Listing one = ListWith(photos.Slash(), 1);
  const Listing many = ListWith(photos.Slash(), 6);
  ASSERT_EQ(one.cells.size(), 50u);
  EXPECT_EQ(many.cells, one.cells);
  EXPECT_EQ(many.counters, one.counters);
  EXPECT_EQ(many.counters.front(), 101);
  EXPECT_EQ(many.counters.back(), 150);
  std::vector<int> inOrder(50);
  for (int i = 0; i < 50; ++i) inOrder[static_cast<size_t>(i)] = i;
  EXPECT_EQ(many.callbackIndices, inOrder);
  std::vector<int> done(50);
  for (int i = 0; i < 50; ++i) done[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(many.progress, done);
  EXPECT_TRUE(many.callbacksOnCaller);
}

// Items go out in batches on large counts, the last one short: every index is
// consumed once, in order, with its own result, whatever the worker count.
TEST(ParallelRead, BatchesKeepEveryItemInOrder) {
  for (int count : {1, 17, 1000, 10007})
    for (int workers : {2, 3, 8}) {
      std::vector<int> seen;
      ProduceInOrder<std::string>(
          count, workers,
          [](int i) {
            if (i % 97 == 0) std::this_thread::yield();  // uneven work between the threads
            return std::to_string(i);
          },
          [&](int i, std::string& value) {
            EXPECT_EQ(value, std::to_string(i));
            seen.push_back(i);
          });
      ASSERT_EQ(static_cast<int>(seen.size()), count) << count << " items, " << workers << " workers";
      for (int i = 0; i < count; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    }
}

TEST(ParallelRead, AnExceptionOfTheConsumerStopsTheWorkersCleanly) {
  int consumed = 0;
  EXPECT_THROW(ProduceInOrder<int>(
                   1000, 4, [](int i) { return i; },
                   [&](int i, int& value) {
                     EXPECT_EQ(value, i);
                     if (++consumed == 10) throw std::runtime_error("stop");
                   }),
               std::runtime_error);
  EXPECT_EQ(consumed, 10);
}

}  // namespace
}  // namespace lx
