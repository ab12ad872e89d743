// --recursive and --max-depth of list, rename and delete: the rows of a tree
// with their paths below the folder, a target rename mirroring the tree, the
// options held for the run unless --save, and their usage errors.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

// Fixture on RenameListWorld that builds a small tree of photos. Its helpers run the CLI with the
// world's environment, so options stored by --save persist from one call to the next within a
// test.
class CliSubFolders : public ::testing::Test, protected test::RenameListWorld {
 protected:
  // One photo per depth: b.jpg at depth 0, 2024/a.jpg at depth 1 and 2024/06/c.jpg at depth 2. So
  // --max-depth 1 keeps two rows and --recursive keeps all three.
  void SetUp() override {
    AddPhoto("b.jpg", "2021:06:05 14:03:09");
    AddPhoto("2024/a.jpg", "2021:06:06 10:00:00");
    AddPhoto("2024/06/c.jpg", "2021:06:07 10:00:00");
  }
  test::CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args, env); }
  std::vector<std::string> CurrentNames(const std::vector<std::string>& args) {
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    // Keeps the first TAB field of each output row, the current name with its path below the
    // folder; a line without a TAB is kept whole.
    for (const auto& line : test::Lines(r.out)) names.push_back(line.substr(0, line.find('\t')));
    return names;
  }

  // Lies outside the photos folder, so the mirrored tree never becomes part of the tree being
  // renamed.
  test::TempDir target{"lx-cli-sub-target"};
  std::map<std::string, std::string> env = CliEnv();
};

TEST_F(CliSubFolders, ListsTheTreeForTheRunOrStoredWithSave) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(CurrentNames({"list", "--recursive", photos.Path()}), (Names{"b.jpg", "2024/a.jpg", "2024/06/c.jpg"}));
  EXPECT_EQ(CurrentNames({"list", "--max-depth", "1", photos.Path()}), (Names{"b.jpg", "2024/a.jpg"}));
  EXPECT_EQ(CurrentNames({"list", photos.Path()}), (Names{"b.jpg"}));  // nothing was stored

  EXPECT_EQ(CurrentNames({"list", "--recursive", "--save", photos.Path()}).size(), 3u);
  // --save stores the choice as the include-sub-folders setting. Later runs without the option
  // then list the whole tree, while an explicit --max-depth 0 still narrows that run to the top
  // folder.
  EXPECT_EQ(settings.GetNumber(setting::kIncludeSubFolders), 1u);
  EXPECT_EQ(CurrentNames({"list", photos.Path()}).size(), 3u);
  EXPECT_EQ(CurrentNames({"list", "--max-depth", "0", photos.Path()}), (Names{"b.jpg"}));
}

TEST_F(CliSubFolders, ATargetRenameMirrorsTheTree) {
  // The counters in the new names follow the row order shown by the recursive list: b.jpg gets p1,
  // 2024/a.jpg p2 and 2024/06/c.jpg p3.
  auto r = Run({"rename", "--recursive", "--mask", "p%C1", "--type", "target", "--rename-path", target.File("out"),
                "--yes", photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(PathExists(target.File("out/p1.jpg")));
  EXPECT_TRUE(PathExists(target.File("out/2024/p2.jpg")));
  EXPECT_TRUE(PathExists(target.File("out/2024/06/p3.jpg")));
  // A target rename leaves the source file where it was.
  EXPECT_TRUE(PathExists(photos.File("2024/06/c.jpg")));
}

TEST_F(CliSubFolders, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"list", "--max-depth", "x", photos.Path()},
      {"list", "--max-depth", "-1", photos.Path()},
      {"list", "--recursive", "--max-depth", "0", photos.Path()},
      {"list", "--recursive", "--device", "Camera/DCIM"},
      {"watch", "--max-depth", "many", photos.Path()},
  };
  // Every case must end with usage exit code 2. args[2] is printed to tell the failing case apart.
  for (const auto& args : cases) EXPECT_EQ(Run(args).exitCode, 2) << args[2];
}

}  // namespace
}  // namespace lx
