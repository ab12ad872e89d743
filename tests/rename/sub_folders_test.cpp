// The rename list over a tree of folders: listing folder by folder with the
// path below the listed folder, the counter running on across folders,
// duplicates numbered per folder, links to folders and unreadable folders
// skipped and logged, each rename type done in the file's own sub-folder
// (backups and target copies mirroring the tree), and the watch following
// listed and new sub-folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "permissions.h"
#include "photo_factory.h"
#include "platform/paths.h"
#include "rename/watch/folder_watch.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WritePhotoTakenAt;

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Every regular file below root, as "sub/name", sorted.
std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> files;
  if (!fs::exists(root)) return files;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && !it->is_symlink()) files.push_back(fs::relative(it->path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

class SubFolders : public ::testing::Test, protected test::RenameListWorld {
 protected:
  void SetUp() override {
    // Three levels, a link back into the tree and a folder nobody may read.
    AddPhoto("b.jpg", "2021:01:01 10:00:00");
    AddPhoto("a.jpg", "2021:01:01 10:00:00");
    AddPhoto("2024/x.jpg", "2021:01:01 10:00:00");
    AddPhoto("2024/06/y.jpg", "2021:01:01 10:00:00");
    AddPhoto("2023/c.jpg", "2021:01:01 10:00:00");
    AddPhoto("locked/hidden.jpg", "2021:01:01 10:00:00");
    fs::create_symlink(photos.File("2024"), photos.File("link"));
    ::chmod(photos.File("locked").c_str(), 0);
    // Where nothing is refused (root) it would be listed like the others:
    // the Permissions case below is about it.
    if (!test::PermissionsApply()) fs::remove_all(photos.File("locked"));

    Start();
    engine.SetIncludeSubFolders(true);
    list.LoadViewSettings();
    list.SetSuffixIncludesRoot(false);
  }
  void TearDown() override { ::chmod(photos.File("locked").c_str(), 0755); }

  TempDir target{"lx-sub-target"};
};

TEST_F(SubFolders, ListsFolderByFolderWithTheCounterRunningOn) {
  settings.SetNumber("PictureCounter", 7);
  list.SetMaskText("p%C2");
  ASSERT_TRUE(list.RefreshList(RunList));

  EXPECT_EQ(Column(ColumnCurrentName),
            (std::vector<std::string>{"a.jpg", "b.jpg", "2023/c.jpg", "2024/x.jpg", "2024/06/y.jpg"}));
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"p08.jpg", "p09.jpg", "p10.jpg", "p11.jpg", "p12.jpg"}));
  EXPECT_EQ(list.Row(4)->data.FilePath, photos.File("2024/06/y.jpg"));
  EXPECT_TRUE(
      Contains(log.Lines(), "Folder '" + photos.File("link") + "/' Skipped: a Link to a Folder is Not Followed"));

  // The rename path inside the tree holds the run's copies: never listed as photos to rename.
  engine.SetRenameType(TargetRename);
  engine.SetRenamePath(photos.File("2024") + "/");
  list.RequestReread();
  ASSERT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"a.jpg", "b.jpg", "2023/c.jpg"}));
  engine.SetRenameType(SimpleRename);

  // The depth limit, and the folder alone when sub-folders are off.
  engine.SetSubFolderMaxDepth(1);
  list.RequestReread();
  ASSERT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(list.RowCount(), 4);
  engine.SetIncludeSubFolders(false);
  list.RequestReread();
  ASSERT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

using SubFoldersPermissions = SubFolders;

TEST_F(SubFoldersPermissions, AFolderThatCannotBeReadIsSkippedAndNamed) {
  LX_SKIP_UNLESS_PERMISSIONS_APPLY();
  list.SetMaskText("p%C2");
  ASSERT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(Column(ColumnCurrentName),
            (std::vector<std::string>{"a.jpg", "b.jpg", "2023/c.jpg", "2024/x.jpg", "2024/06/y.jpg"}));
  EXPECT_TRUE(Contains(log.Lines(), "Folder '" + photos.File("locked") + "/' Skipped: it Cannot be Read"));
}

TEST_F(SubFolders, DuplicateNamesAndTakenNamesAreDecidedPerFolder) {
  WritePhotoTakenAt(photos.File("2023/d.jpg"), "2021:01:01 10:00:00");
  WritePhotoTakenAt(photos.File("2024/06/same.jpg"), "2021:01:01 10:00:00");  // holds the new name there
  list.SetMaskText("same");
  ASSERT_TRUE(list.RefreshList(RunList));
  // "2024/06/same.jpg" keeps its name; "2024/06/y.jpg" must not take it.
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"a.jpg", "b.jpg", "2023/c.jpg", "2023/d.jpg",
                                                                 "2024/x.jpg", "2024/06/same.jpg", "2024/06/y.jpg"}));
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"same.jpg", "same-001.jpg", "same.jpg", "same-001.jpg",
                                                             "same.jpg", "same.jpg", "same-001.jpg"}));
  EXPECT_EQ(Column(ColumnComments)[4], "");
}

struct TypeCase {
  int type;
  std::vector<std::string> sourceAfter;  // below the source folder
  std::vector<std::string> targetAfter;  // below the rename path
};

TEST_F(SubFolders, EachRenameTypeWorksInTheFilesOwnFolderAndMirrorsTheTree) {
  const std::vector<std::string> original = {"2023/c.jpg", "2024/06/y.jpg", "2024/x.jpg", "a.jpg", "b.jpg"};
  const std::vector<std::string> renamed = {"2023/p3.jpg", "2024/06/p5.jpg", "2024/p4.jpg", "p1.jpg", "p2.jpg"};
  const TypeCase cases[] = {
      {SimpleRename, renamed, {}},
      {BackupRename, renamed, original},
      {TargetRename, original, renamed},
      {TargetRenameDelete, {}, renamed},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh tree without the link and the locked folder, which the other tests cover.
    TempDir source{"lx-sub-run"};
    TempDir renamePath{"lx-sub-run-target"};
    for (const auto& path : original) WritePhotoTakenAt(source.File(path), "2021:01:01 10:00:00");
    settings.SetNumber("PictureCounter", 0);
    engine.UseFolderSource(source.Slash());
    engine.SetRenameType(c.type);
    engine.SetRenamePath(c.type == SimpleRename ? source.Slash() : renamePath.File("out") + "/");
    prompts.richTextRequests.clear();
    list.SetMaskText("p%C1");
    list.RequestReread();
    ASSERT_TRUE(list.RefreshList(RunList));
    ASSERT_TRUE(list.RefreshList(RunRenameAll));

    EXPECT_EQ(FilesBelow(source.Path()), c.sourceAfter);
    EXPECT_EQ(FilesBelow(renamePath.File("out")), c.targetAfter);
    if (c.type != SimpleRename) {
      // One request names the rename path and every sub-folder it needs.
      ASSERT_EQ(prompts.richTextRequests.size(), 1u);
      const std::string& body = prompts.richTextRequests[0].body;
      EXPECT_NE(body.find("Request to Create 4 Target Directories"), std::string::npos) << body;
      EXPECT_NE(body.find(renamePath.File("out") + "/2024/06/"), std::string::npos) << body;
    }
  }
}

TEST_F(SubFolders, TargetCollisionsAreCheckedInTheMirroredSubFolder) {
  engine.SetRenameType(TargetRename);
  engine.SetRenamePath(target.Slash());
  WritePhotoTakenAt(target.File("2024/06/p5.jpg"), "2021:01:01 10:00:00");  // taken in that sub-folder only
  list.SetMaskText("p%C1");
  ASSERT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(Column(ColumnNewName)[4], "p5 - Copy.jpg");
  EXPECT_EQ(Column(ColumnNewName)[3], "p4.jpg");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_TRUE(fs::exists(target.File("2024/06/p5 - Copy.jpg")));
  EXPECT_TRUE(fs::exists(target.File("p1.jpg")));
}

// Collects the reports of a watch, as an owner's queue would.
class Reports {
 public:
  FolderWatch::ChangeCallback Callback() {
    return [this](int action) {
      std::lock_guard lock(mutex_);
      actions_.push_back(action);
      changed_.notify_all();
    };
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !actions_.empty(); });
  }
  int First() {
    std::lock_guard lock(mutex_);
    return actions_.empty() ? 0 : actions_.front();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> actions_;
};

TEST_F(SubFolders, TheWatchFollowsListedAndNewSubFolders) {
  // A file in a listed sub-folder.
  {
    Reports reports;
    FolderWatch watch;
    ASSERT_TRUE(watch.StartFolderWatch(engine, prompts, reports.Callback()));
    test::WriteFile(photos.File("2024/06/new.jpg"), "photo");
    ASSERT_TRUE(reports.Wait());
    EXPECT_EQ(reports.First(), FolderActionAdded);
  }
  // A new sub-folder, then a photo in it: made before or after the watch took the folder, it is seen.
  {
    Reports reports;
    FolderWatch watch;
    ASSERT_TRUE(watch.StartFolderWatch(engine, prompts, reports.Callback()));
    fs::create_directories(photos.File("2025/01"));
    test::WriteFile(photos.File("2025/01/z.jpg"), "photo");
    ASSERT_TRUE(reports.Wait());
    EXPECT_EQ(reports.First(), FolderActionAdded);
  }
  // A sub-folder below the depth limit is not followed; one within it is. The
  // deeper file comes first: had it been seen, the report would say "added".
  {
    engine.SetSubFolderMaxDepth(1);
    Reports reports;
    FolderWatch watch;
    ASSERT_TRUE(watch.StartFolderWatch(engine, prompts, reports.Callback()));
    test::WriteFile(photos.File("2024/06/deeper.jpg"), "photo");
    test::WriteFile(photos.File("2023/c.jpg"), "changed");
    ASSERT_TRUE(reports.Wait());
    watch.StopFolderWatch();
    EXPECT_EQ(reports.First(), FolderActionModified);
  }
}

}  // namespace
}  // namespace lx
