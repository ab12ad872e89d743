// Rename runs on real mounts that set limits the run must report honestly:
// an ext4 file system that cannot store every date, a journal folder that
// fills up in the middle of a run.
#include <gtest/gtest.h>
#include <sys/mount.h>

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
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

// A file system mounted on a private folder for the test's lifetime.
class ScopedMount {
 public:
  // A tmpfs with the given mount options ("size=16k").
  static std::unique_ptr<ScopedMount> Tmpfs(const std::string& options, std::string& why) {
    auto mount = std::unique_ptr<ScopedMount>(new ScopedMount);
    if (::mount("tmpfs", mount->Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
      return nullptr;
    }
    mount->mounted_ = true;
    return mount;
  }
  // An ext4 file system in an image file on a loop device.
  static std::unique_ptr<ScopedMount> Ext4(std::string& why) {
    auto mount = std::unique_ptr<ScopedMount>(new ScopedMount);
    const std::string image = mount->root_.File("ext4.img");
    const std::string command = "truncate -s 16M '" + image + "' && mkfs.ext4 -q -F '" + image +
                                "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mount->Path() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      why = "cannot make and mount an ext4 image on a loop device here";
      return nullptr;
    }
    mount->mounted_ = true;
    return mount;
  }
  ~ScopedMount() {
    if (mounted_) ::umount2(Path().c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  std::string Path() const { return root_.File("mnt"); }

 private:
  ScopedMount() { std::filesystem::create_directory(Path()); }
  TempDir root_{"lx-mount"};
  bool mounted_ = false;
};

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

class RunOnMounts : public ::testing::Test {
 protected:
  TempDir config{"lx-mounts-config"};
  TempDir data{"lx-mounts-data"};
  std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", config.Path()}, {"XDG_DATA_HOME", data.Path()}};
  void SetUp() override {
    SettingsStore(config.Path() + "/Quorin/Quorin Lorvexandrin").SetNumber("ShowRenameOutline", 0);
  }
};

// ext4 keeps times from 13 December 1901 to 10 May 2446 and silently stores
// the nearest one for a date outside: the log says what the file holds.
TEST_F(RunOnMounts, AModificationTimeTheFileSystemCannotStoreIsReportedAsSet) {
  std::string why;
  auto ext4 = ScopedMount::Ext4(why);
  if (!ext4) GTEST_SKIP() << why;
  const std::string folder = ext4->Path() + "/photos/";
  test::WritePhotoTakenAt(folder + "old.jpg", "1850:06:01 12:00:00");
  test::WritePhotoTakenAt(folder + "far.jpg", "2500:06:01 12:00:00");
  test::WritePhotoTakenAt(folder + "now.jpg", "2021:06:01 12:00:00");
  auto r = test::RunCli({"rename", "--mask", "%Y", "--time-change", "modification", folder}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* year : {"1850", "2500"}) {
    const std::string path = folder + year + ".jpg";
    FileTimes times;
    ASSERT_EQ(ReadFileTimes(path, times), 0);
    const std::string line = StrFormat("Update Modification Time of File '%s' as %s Instead of 01-06-%s 12-00-00: its "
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
  std::string why;
  auto journal = ScopedMount::Tmpfs("size=16k,mode=0700", why);
  if (!journal) GTEST_SKIP() << why;
  constexpr int kFiles = 100;
  TempDir photos{"lx-mounts-photos"};
  for (int i = 0; i < kFiles; ++i) test::WriteFile(photos.File(StrFormat("photo-%03d.jpg", i)), "x");
  env["XDG_STATE_HOME"] = journal->Path();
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
