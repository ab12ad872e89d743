/*
 * Tests how CLorvexandrinEngine loads its settings from a SettingsStore kept in a temporary config
 * folder. They cover the defaults on a first run, how stored source and rename paths are checked
 * against the file system, and how the selection filter is read, applied and written back. Each
 * test constructs an engine on the fixture's store and calls LoadEngineSettings before reading any
 * value.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

// Members are built in declaration order: the folder exists before the store opens it, and the log
// exists before the sink attaches it.
class EngineSettings : public ::testing::Test {
 protected:
  test::TempDir config{"lx-engine"};
  SettingsStore store{config.Path()};
  CapturingLogSink log;
  ScopedLogSink attached{log};
};

TEST_F(EngineSettings, AFirstRunHasTheDefaults) {
  CLorvexandrinEngine engine(store);
  // The call without an argument logs the default filter line checked below.
  engine.LoadEngineSettings();
  // With nothing stored, the database path reads "Undefined".
  EXPECT_EQ(engine.DbPath(), "Undefined");
  EXPECT_EQ(engine.CurrentRenameType(), 0);
  EXPECT_EQ(engine.PictureCounter(), 0);
  EXPECT_EQ(engine.SourcePath(), HomeFolder());
  EXPECT_EQ(engine.RenamePath(), HomeFolder());
  EXPECT_EQ(engine.SuffixMask(), "-%03d");
  EXPECT_TRUE(engine.ShowRenameOutline());
  EXPECT_EQ(engine.Filter().Text(), "*.jpg");
  EXPECT_TRUE(log.Contains("Default Files Selection Filter: *.jpg"));
  // Applying the filter writes it back, as at every start.
  EXPECT_EQ(store.FindText("SelectionMask").value_or("missing"), "*.jpg");
}

TEST_F(EngineSettings, SourcePathGetsItsTrailingSlashWhenTheFolderExists) {
  test::TempDir photos;
  // The source folder exists, so a slash is appended to it. The rename path is not checked and is
  // kept even though it does not exist.
  store.SetText("SourcePath", photos.Path());
  store.SetText("RenamePath", "/somewhere/else");
  store.SetNumber("RenameType", 3);
  // A large counter is loaded unchanged.
  store.SetNumber("PictureCounter", 70000);
  CLorvexandrinEngine engine(store);
  engine.LoadEngineSettings();
  EXPECT_EQ(engine.SourcePath(), photos.Path() + "/");
  EXPECT_EQ(engine.RenamePath(), "/somewhere/else");  // kept as stored
  EXPECT_EQ(engine.CurrentRenameType(), 3);
  EXPECT_EQ(engine.PictureCounter(), 70000);
}

TEST_F(EngineSettings, AVanishedSourceFolderGivesHomeForBothPaths) {
  // A missing source folder resets both paths to home, even though the rename path was stored
  // separately.
  store.SetText("SourcePath", config.Path() + "/gone");
  store.SetText("RenamePath", config.Path() + "/gone/Backup");
  CLorvexandrinEngine engine(store);
  engine.LoadEngineSettings();
  EXPECT_EQ(engine.SourcePath(), HomeFolder());
  EXPECT_EQ(engine.RenamePath(), HomeFolder());
  // Only in memory: the stored values stay for when the folder comes back.
  EXPECT_EQ(*store.FindText("SourcePath"), config.Path() + "/gone");
}

TEST_F(EngineSettings, AnEmptyStoredFilterFallsBackAndIsWrittenBack) {
  // An empty stored filter counts as missing.
  store.SetText("SelectionMask", "");
  CLorvexandrinEngine engine(store);
  // Called with false, it does not log the default filter line, even though the fallback applies.
  engine.LoadEngineSettings(false);
  EXPECT_EQ(engine.Filter().Text(), "*.jpg");
  EXPECT_EQ(*store.FindText("SelectionMask"), "*.jpg");
  EXPECT_FALSE(log.Contains("Default Files Selection Filter"));
}

TEST_F(EngineSettings, FilterChangesAreStoredAndCaseFlagIsNot) {
  CLorvexandrinEngine engine(store);
  engine.LoadEngineSettings(false);
  // The return value is the number of patterns, 2 for "*.jpg;*.png".
  EXPECT_EQ(engine.SetSelectionFilter("*.jpg;*.png"), 2);
  // Case sensitivity lasts only in memory, so "*.png" no longer matches "b.PNG".
  engine.SetSelectionCaseSensitive(true);
  EXPECT_TRUE(engine.MatchSelectionFilter("/a/b.png"));
  EXPECT_FALSE(engine.MatchSelectionFilter("/a/b.PNG"));
  EXPECT_EQ(*store.FindText("SelectionMask"), "*.jpg;*.png");

  CLorvexandrinEngine next(store);
  next.LoadEngineSettings(false);
  // A new engine on the same store is case-insensitive again, because the flag was never stored.
  EXPECT_FALSE(next.Filter().CaseSensitive());
  EXPECT_TRUE(next.MatchSelectionFilter("/a/b.PNG"));
}

}  // namespace
}  // namespace lx
