// Rename runs on real mounts that set limits the run must report honestly:
// an ext4 file system that cannot store every date, a journal folder that
// fills up in the middle of a run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "platform/times.h"
#include "rename_list_world.h"
#include "scratch_mount.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

// The number of "N File Text" or "N Files Text" in log; -1 when it is not there.
int CountBefore(const std::string& log, const std::string& text) {
  for (const char* files : {" Files ", " File "}) {
    const size_t at = log.find(files + text);
    if (at == std::string::npos) continue;
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(log[start - 1]))) --start;
    if (start < at) return std::stoi(log.substr(start, at - start));
  }
  return -1;
}

class RunOnMounts : public ::testing::Test, protected test::RenameListWorld {
 protected:
  std::map<std::string, std::string> env = CliEnv();
  void SetUp() override { settings.SetNumber("ShowRenameOutline", 0); }
};

// ext4 keeps times from 13 December 1901 to 10 May 2446 and silently stores
// the nearest one for a date outside: the log says what the file holds.
TEST_F(RunOnMounts, AModificationTimeTheFileSystemCannotStoreIsReportedAsSet) {
  auto ext4 = test::ScratchMount::Ext4(16 * 1024);
  if (!ext4.Ready()) GTEST_SKIP() << ext4.Why();
  const std::string folder = ext4.Path() + "/photos/";
  test::WritePhotoTakenAt(folder + "old.jpg", "1850:06:01 12:00:00");
  test::WritePhotoTakenAt(folder + "far.jpg", "2500:06:01 12:00:00");
  test::WritePhotoTakenAt(folder + "now.jpg", "2021:06:01 12:00:00");
  auto r = test::RunCli({"rename", "--mask", "%Y", "--time-change", "modification", folder}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* year : {"1850", "2500"}) {
    const std::string path = folder + year + ".jpg";
    FileTimes times;
    ASSERT_EQ(ReadFileTimes(path, times), 0);
    const std::string line = StrFormat(
        "Update Modification Time of File '%s' as %s Instead of 01-06-%s 12-00-00: its "
        "File System Cannot Store 01-06-%s 12-00-00 ...",
        path.c_str(), FormatDateText(times.modification).c_str(), year, year);
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  }
  EXPECT_NE(r.err.find("Update Modification Time of File '" + folder + "2021.jpg' as 01-06-2021 12-00-00\n"),
            std::string::npos)
      << r.err;
}

// A journal that can no longer be written stops the run: every row it did
// not do is counted in the summary, not only the one that met the full disk.
TEST_F(RunOnMounts, AFullJournalCountsEveryRowNotDone) {
  auto journal = test::ScratchMount::Tmpfs(16);
  if (!journal.Ready()) GTEST_SKIP() << journal.Why();
  constexpr int kFiles = 100;
  TempDir photos{"lx-mounts-photos"};
  for (int i = 0; i < kFiles; ++i) test::WriteFile(photos.File(StrFormat("photo-%03d.jpg", i)), "x");
  env["XDG_STATE_HOME"] = journal.Path();
  auto r = test::RunCli({"rename", "--mask", "renamed-%C3", photos.Path()}, env);
  EXPECT_EQ(r.exitCode, 3) << r.err;
  const int done = CountBefore(r.err, "Renamed (out of 100 Files )");
  ASSERT_GE(done, 0) << r.err;
  EXPECT_LT(done, kFiles) << "the journal did not fill up: the test proves nothing";
  EXPECT_EQ(CountBefore(r.err, "Not Renamed as Listed"), kFiles - done) << r.err;
  int onDisk = 0;
  for (const auto& entry : std::filesystem::directory_iterator(photos.Path()))
    onDisk += entry.path().filename().string().starts_with("renamed-") ? 1 : 0;
  EXPECT_EQ(onDisk, done);
}

}  // namespace
}  // namespace lx
