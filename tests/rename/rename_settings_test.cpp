// The rules of the rename view's option dialogs: the filter field's refused
// characters, what OK of each dialog stores (and what it must not), the
// file-time mode held for the running program, and the duplicate sample.
#include <gtest/gtest.h>

#include "rename/options/rename_settings.h"
#include "rename_list_world.h"

namespace lx {
namespace {

class RenameSettings : public ::testing::Test, protected test::RenameListWorld {
 protected:
  // Every test starts from the engine and view settings loaded from the world's store, so the
  // values the tests read first, such as the "*.jpg" filter and the "-%03d" mask, are the loaded
  // ones.
  void SetUp() override {
    engine.LoadEngineSettings(false);
    list.LoadViewSettings();
  }
};

TEST_F(RenameSettings, FilterFieldKeepsWildcardsAndSeparatorsAndRemovesTheRest) {
  struct Case {
    std::string typed, kept;
    bool clean;
  };
  // The first case has nothing refused and so reports clean. The others lose '/' or seven refused
  // characters each, while '*', ';' and spaces stay.
  const Case cases[] = {
      {"*.jpg; *.CR2", "*.jpg; *.CR2", true},
      {"*.j/pg", "*.jpg", false},
      {"a\\b:c?d\"e<f>g|h*;", "abcdefgh*;", false},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    // The count before each case shows that one unclean text adds exactly one message, even when
    // seven characters are removed from it.
    const size_t messagesBefore = prompts.messages.size();
    EXPECT_EQ(CleanSelectionFilter(text, &prompts), c.clean) << c.typed;
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(prompts.messages.size(), messagesBefore + (c.clean ? 0 : 1));
  }
  // back() is the message from the last case, the one with every refused character.
  EXPECT_EQ(prompts.messages.back(),
            "The following characters are not allowed in Selection Filter: \\/:?\"<>| \n\nInvalid character(s) will be "
            "removed now ....");
}

TEST_F(RenameSettings, ReadyFiltersMatchTheirFilesAndNoOthers) {
  const auto& filters = ReadySelectionFilters();
  ASSERT_EQ(filters.size(), 4u);
  EXPECT_EQ(filters[0].filter, "*.jpg");
  // A fresh filter is built for each check, so one filter's text cannot carry over into the next
  // match.
  auto matches = [](const std::string& filter, const std::string& name) {
    SelectionFilter f;
    f.SetText(filter, false);
    return f.Matches(name);
  };
  EXPECT_TRUE(matches(filters[1].filter, "IMG_1.HEIC"));
  EXPECT_TRUE(matches(filters[1].filter, "IMG_1.cr3"));
  // Filter 1 takes HEIC and cr3 in either letter case but refuses a movie, so the still and movie
  // filters stay apart.
  EXPECT_FALSE(matches(filters[1].filter, "clip.MOV"));
  EXPECT_TRUE(matches(filters[2].filter, "clip.MOV"));
  EXPECT_TRUE(matches(filters[2].filter, "a.jpeg"));
  EXPECT_TRUE(matches(filters[3].filter, "DSC_1.NEF"));
  EXPECT_FALSE(matches(filters[3].filter, "DSC_1.JPG"));
}

TEST_F(RenameSettings, OkStoresTheListedValuesButNotTheThumbnailModeNorTheRotation) {
  // The choice starts from the current values, so only the fields set below differ from what was
  // loaded.
  RenameSettingsChoice choice = CurrentRenameSettings(engine, list, 2, true);
  EXPECT_EQ(choice.filterText, "*.jpg");
  EXPECT_EQ(choice.suffixMask, "-%03d");
  choice.filterText = "*.jpg; *.png";
  choice.caseSensitive = true;
  choice.renameType = BackupRename;
  choice.suffixMask = " (%d)";
  choice.suffixIncludesRoot = false;
  choice.showRenameOutline = false;
  choice.thumbnailMode = 0;
  choice.filePathDisplayType = 1;
  choice.autoRotate = false;
  // The list holds rows before OK, so the test can see that OK asks for a reread.
  list.KeepRows();
  ApplyRenameSettings(engine, list, choice, &prompts);

  EXPECT_EQ(settings.FindText(setting::kSelectionMask), "*.jpg; *.png");
  EXPECT_EQ(settings.FindNumber(setting::kRenameType), 1u);
  EXPECT_EQ(settings.FindText(setting::kDuplicateSuffix), " (%d)");
  // Turning off suffixIncludesRoot is stored under kDuplicateFiles as 0.
  EXPECT_EQ(settings.FindNumber(setting::kDuplicateFiles), 0u);
  EXPECT_EQ(settings.FindNumber(setting::kShowRenameOutline), 0u);
  EXPECT_EQ(settings.FindNumber(setting::kFilePathDisplayType), 1u);
  EXPECT_FALSE(settings.FindNumber(setting::kThumbNailDisplayType).has_value());
  EXPECT_TRUE(engine.Filter().CaseSensitive());
  // With case sensitivity on, the "*.jpg" part refuses "A.JPG".
  EXPECT_FALSE(engine.MatchSelectionFilter("A.JPG"));
  EXPECT_EQ(engine.CurrentRenameType(), BackupRename);
  EXPECT_EQ(engine.SuffixMask(), " (%d)");
  EXPECT_FALSE(list.SuffixIncludesRoot());
  EXPECT_FALSE(engine.ShowRenameOutline());
  EXPECT_EQ(list.FilePathDisplayType(), 1);
  EXPECT_TRUE(list.RereadRequested());
}

TEST_F(RenameSettings, AnUnknownSuffixMaskIsRefusedAndNothingOfItStored) {
  // A mask outside the known set is refused: a message is shown, the engine keeps "-%03d", and
  // neither key is written.
  EXPECT_FALSE(ApplyDuplicateHandling(engine, list, "-%05d", false, &prompts));
  EXPECT_EQ(prompts.messages.back(), "Invalid Suffix Mask !!! Please Contact Quorin ...");
  EXPECT_EQ(engine.SuffixMask(), "-%03d");
  EXPECT_FALSE(settings.FindText(setting::kDuplicateSuffix).has_value());
  EXPECT_FALSE(settings.FindNumber(setting::kDuplicateFiles).has_value());

  EXPECT_TRUE(ApplyDuplicateHandling(engine, list, "%02d", false, &prompts));
  EXPECT_EQ(settings.FindText(setting::kDuplicateSuffix), "%02d");
  EXPECT_EQ(settings.FindNumber(setting::kDuplicateFiles), 0u);
  // The toggle flips the false stored just above to true and writes 1 at once.
  ToggleSuffixIncludesRoot(engine, list);
  EXPECT_TRUE(list.SuffixIncludesRoot());
  EXPECT_EQ(settings.FindNumber(setting::kDuplicateFiles), 1u);
}

TEST_F(RenameSettings, FileTimeModeFromTheDialogLastsOnlyWhileTheCommandsAreStored) {
  settings.SetNumber(setting::kFileTimeChange, 2);
  EXPECT_EQ(CurrentFileTimeChange(engine, list), 2);
  // With false the mode changes only for the running program, so the store still holds 2.
  ChooseFileTimeChange(engine, list, 3, false);
  EXPECT_EQ(CurrentFileTimeChange(engine, list), 3);
  EXPECT_EQ(settings.FindNumber(setting::kFileTimeChange), 2u);
  ChooseFileTimeChange(engine, list, 1, true);
  EXPECT_EQ(CurrentFileTimeChange(engine, list), 1);
  EXPECT_EQ(settings.FindNumber(setting::kFileTimeChange), 1u);
  // 7 is refused and the mode stays 1.
  ChooseFileTimeChange(engine, list, 7, true);
  EXPECT_EQ(CurrentFileTimeChange(engine, list), 1);
}

TEST_F(RenameSettings, DuplicateSampleNumbersEachGroupFromOne) {
  const auto& names = DuplicateSampleNames();
  ASSERT_EQ(names.size(), 23u);
  // With false, the first of each group keeps its name and the rest count from -001. The first
  // group runs from index 0 to 6, so a new group starts at 7.
  auto kept = DuplicateSampleResult("-%03d", false);
  EXPECT_EQ(kept[0], "25-Apr-2016-15-04-52.JPG");
  EXPECT_EQ(kept[1], "25-Apr-2016-15-04-52-001.JPG");
  EXPECT_EQ(kept[6], "25-Apr-2016-15-04-52-006.JPG");
  EXPECT_EQ(kept[7], "25-Apr-2016-15-08-17.JPG");
  EXPECT_EQ(kept[8], "25-Apr-2016-15-08-17-001.JPG");
  // With true, every member is numbered, the first included, so the 23rd name is the 11th of its
  // group.
  auto all = DuplicateSampleResult(" (%d)", true);
  EXPECT_EQ(all[0], "25-Apr-2016-15-04-52 (1).JPG");
  EXPECT_EQ(all[22], "Garden Party 12-Jun-2016-18-30-00 (11).JPG");
}

}  // namespace
}  // namespace lx
