// Reading a folder with its sub-folders: a folder's own files before its
// sub-folders, sub-folders in name order, links to folders never followed,
// an unreadable folder left out and named, and the depth limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "permissions.h"
#include "rename/list/source_folder.h"
#include "temp_dir.h"

namespace lx {
namespace {

// subFolder ends in a slash when it is set, so joining gives paths such as "2024/06/x.jpg".
std::vector<std::string> Paths(const FolderTreeListing& listing) {
  std::vector<std::string> paths;
  for (const auto& file : listing.files) paths.push_back(file.subFolder + file.name);
  return paths;
}

class FolderTree : public ::testing::Test {
 protected:
  // The files span three levels below the root. "link" points to the folder 2024 and must not be
  // entered. "b-link.jpg" points to a file and is listed as a file.
  void SetUp() override {
    for (const char* name : {"b.jpg", "A.jpg", "2024/z.jpg", "2024/06/x.jpg", "2024/06/deep/y.jpg", "2023/c.jpg"})
      test::WriteFile(dir.File(name), "x");
    std::filesystem::create_symlink(dir.File("2024"), dir.File("link"));
    std::filesystem::create_symlink(dir.File("b.jpg"), dir.File("b-link.jpg"));
  }

  test::TempDir dir{"lx-folder-tree"};
};

// Depth -1 sets no limit. The root's files come first, in byte order so "A.jpg" sorts before
// "b-link.jpg". Then come 2023 and 2024, and 2024's own file comes before its sub-folder 06.
TEST_F(FolderTree, FolderByFolderWithoutLinkedFolders) {
  FolderTreeListing listing;
  ASSERT_TRUE(ListFolderTree(dir.Path(), -1, listing));
  EXPECT_EQ(Paths(listing), (std::vector<std::string>{"A.jpg", "b-link.jpg", "b.jpg", "2023/c.jpg", "2024/z.jpg",
                                                      "2024/06/x.jpg", "2024/06/deep/y.jpg"}));
  EXPECT_EQ(listing.linkedFolders, std::vector<std::string>{"link/"});
  EXPECT_TRUE(listing.unreadable.empty());
}

using FolderTreePermissions = FolderTree;

// Mode 0 makes the folder unreadable. The listing still succeeds, and the folder is named with a
// trailing slash.
TEST_F(FolderTreePermissions, AFolderThatCannotBeReadIsLeftOutAndNamed) {
  LX_SKIP_UNLESS_PERMISSIONS_APPLY();
  test::WriteFile(dir.File("2023/locked/hidden.jpg"), "x");
  ASSERT_EQ(::chmod(dir.File("2023/locked").c_str(), 0), 0);
  FolderTreeListing listing;
  ASSERT_TRUE(ListFolderTree(dir.Path(), -1, listing));
  EXPECT_EQ(Paths(listing), (std::vector<std::string>{"A.jpg", "b-link.jpg", "b.jpg", "2023/c.jpg", "2024/z.jpg",
                                                      "2024/06/x.jpg", "2024/06/deep/y.jpg"}));
  EXPECT_EQ(listing.unreadable, std::vector<std::string>{"2023/locked/"});
}

// Depth 0 lists the root's files only. Depth 1 adds 2023 and 2024. Depth 2 adds 2024/06 but not
// 2024/06/deep. Passing Slash() with a trailing slash gives the same paths.
TEST_F(FolderTree, DepthLimit) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"A.jpg", "b-link.jpg", "b.jpg"}},
      {1, {"A.jpg", "b-link.jpg", "b.jpg", "2023/c.jpg", "2024/z.jpg"}},
      {2, {"A.jpg", "b-link.jpg", "b.jpg", "2023/c.jpg", "2024/z.jpg", "2024/06/x.jpg"}},
  };
  for (const auto& [depth, expected] : cases) {
    FolderTreeListing listing;
    ASSERT_TRUE(ListFolderTree(dir.Slash(), depth, listing));
    EXPECT_EQ(Paths(listing), expected) << depth;
  }
  FolderTreeListing none;
  // A folder that does not exist makes the listing fail.
  EXPECT_FALSE(ListFolderTree(dir.File("missing"), -1, none));
}

}  // namespace
}  // namespace lx
