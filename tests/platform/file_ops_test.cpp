/*
 * Checks the no-replace file wrappers against a real temporary folder: each call returns 0 or an
 * errno value, and a refused or failed call must leave every existing file and its content as it
 * was. Copies are compared byte for byte and checked for permission bits and modification time.
 * Access and modification times are read and written as separate values.
 */
#include "platform/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "temp_dir.h"

namespace lx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A taken target gives EEXIST and neither file is touched; only a free name lets the rename
// happen, and a missing source gives ENOENT.
TEST(FileOpsTest, RenameNeverReplacesATakenName) {
  TempDir dir;
  WriteFile(dir.File("a.jpg"), "A");
  WriteFile(dir.File("b.jpg"), "B");
  EXPECT_EQ(RenameNoReplace(dir.File("a.jpg"), dir.File("b.jpg")), EEXIST);
  EXPECT_EQ(ReadFile(dir.File("a.jpg")), "A");
  EXPECT_EQ(ReadFile(dir.File("b.jpg")), "B");

  EXPECT_EQ(RenameNoReplace(dir.File("a.jpg"), dir.File("c.jpg")), 0);
  EXPECT_FALSE(PathExists(dir.File("a.jpg")));
  EXPECT_EQ(ReadFile(dir.File("c.jpg")), "A");
  EXPECT_EQ(RenameNoReplace(dir.File("missing.jpg"), dir.File("d.jpg")), ENOENT);
}

TEST(FileOpsTest, CopyKeepsContentModeAndModificationTime) {
  TempDir dir;
  // 196625 bytes, three times 65536 plus 17, so the content is not a whole multiple of 64 KiB.
  std::string big(3 * 65536 + 17, '\0');
  // Since 7 is odd, i * 7 cycles through all 256 byte values, zero included, so a copy that stops
  // at a NUL or drops a byte fails the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteFile(dir.File("src.jpg"), big);
  ASSERT_EQ(::chmod(dir.File("src.jpg").c_str(), 0640), 0);
  // The third argument is the modification time and the fourth the access time, as the
  // separate-times test shows; only the modification time is checked on the copies.
  ASSERT_EQ(SetFileTimes(dir.File("src.jpg"), TimeT{1600000000}, TimeT{1600000100}), 0);

  // Both values of the flush flag must give the same content, mode and time.
  for (bool flush : {false, true}) {
    std::string target = dir.File(flush ? "flushed.jpg" : "copy.jpg");
    ASSERT_EQ(CopyFileNoReplace(dir.File("src.jpg"), target, flush), 0);
    EXPECT_EQ(ReadFile(target), big);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file-type bits so that only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    FileTimes times;
    ASSERT_EQ(ReadFileTimes(target, times), 0);
    EXPECT_EQ(times.modification, 1600000000);
  }
}

TEST(FileOpsTest, CopyRefusesAnExistingTargetAndLeavesNoPartialCopy) {
  TempDir dir;
  WriteFile(dir.File("src.jpg"), "new");
  WriteFile(dir.File("dst.jpg"), "old");
  // A refused copy must not write into the existing target, which keeps "old".
  EXPECT_EQ(CopyFileNoReplace(dir.File("src.jpg"), dir.File("dst.jpg")), EEXIST);
  EXPECT_EQ(ReadFile(dir.File("dst.jpg")), "old");

  // A source that cannot be read as a file: nothing is left at the target.
  ::mkdir(dir.File("folder").c_str(), 0755);
  // A folder as source gives EISDIR and a missing source gives ENOENT, and neither call leaves a
  // target behind.
  EXPECT_EQ(CopyFileNoReplace(dir.File("folder"), dir.File("x.jpg")), EISDIR);
  EXPECT_EQ(CopyFileNoReplace(dir.File("missing.jpg"), dir.File("y.jpg")), ENOENT);
  EXPECT_FALSE(PathExists(dir.File("x.jpg")));
  EXPECT_FALSE(PathExists(dir.File("y.jpg")));
  // Into a folder that does not exist.
  EXPECT_EQ(CopyFileNoReplace(dir.File("src.jpg"), dir.File("no/such/z.jpg")), ENOENT);
}

TEST(FileOpsTest, DeleteRemovesFilesOnly) {
  TempDir dir;
  WriteFile(dir.File("a.jpg"), "A");
  ::mkdir(dir.File("sub").c_str(), 0755);
  // The second delete of the same name gives ENOENT. A folder gives EISDIR and still exists
  // afterwards.
  EXPECT_EQ(DeleteFile(dir.File("a.jpg")), 0);
  EXPECT_FALSE(PathExists(dir.File("a.jpg")));
  EXPECT_EQ(DeleteFile(dir.File("a.jpg")), ENOENT);
  EXPECT_EQ(DeleteFile(dir.File("sub")), EISDIR);
  EXPECT_TRUE(PathExists(dir.File("sub")));
}

TEST(FileOpsTest, TimesAreReadAndSetSeparately) {
  TempDir dir;
  WriteFile(dir.File("a.jpg"), "A");
  // Both times are set to 1500000000 first. The next call passes nullopt for modification, so only
  // access moves, to 1400000000.
  ASSERT_EQ(SetFileTimes(dir.File("a.jpg"), TimeT{1500000000}, TimeT{1500000000}), 0);
  ASSERT_EQ(SetFileTimes(dir.File("a.jpg"), std::nullopt, TimeT{1400000000}), 0);
  FileTimes times;
  ASSERT_EQ(ReadFileTimes(dir.File("a.jpg"), times), 0);
  EXPECT_EQ(times.modification, 1500000000);
  EXPECT_EQ(times.access, 1400000000);
  // Without a birth time, the creation value is expected to equal the modification time.
  if (!times.hasBirthTime) {
    EXPECT_EQ(times.creation, times.modification);
  }
  // A missing file gives ENOENT for both reading and setting.
  EXPECT_EQ(ReadFileTimes(dir.File("gone.jpg"), times), ENOENT);
  EXPECT_EQ(SetFileTimes(dir.File("gone.jpg"), TimeT{1}, TimeT{1}), ENOENT);
}

}  // namespace
}  // namespace lx
