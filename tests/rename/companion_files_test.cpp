// Companion files over a real folder: sidecars and same-name files found,
// one primary per group, the group renamed, copied, refused, undone and
// deleted as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/log.h"
#include "companion_world.h"
#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "photo_factory.h"
#include "platform/fault_injection.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/companions/companion_files.h"
#include "rename/companions/companion_names.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"
#include "rename/list/delete_files.h"
#include "rename/list/rename_list.h"
#include "rename/run/dry_run.h"
#include "rename/run/rename_run.h"
#include "scripted_prompts.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::CompanionWorld;
using test::kMask;
using test::NamesIn;
using test::TempDir;
using test::WritePhotoTakenAt;
using test::WriteText;

class CompanionFilesTest : public CompanionWorld {
 protected:
  // RAW+JPEG with both sidecar forms and a THM; a Live Photo pair with its AAE; a plain photo.
  void MakeCameraFolder() {
    WritePhotoTakenAt(src + "IMG_0001.JPG", "2021:07:04 10:00:00");
    WritePhotoTakenAt(src + "IMG_0001.CR2", "2021:07:04 10:00:00");
    WriteText(src + "IMG_0001.xmp", "<x:xmpmeta/>");
    WriteText(src + "IMG_0001.JPG.xmp", "<x:xmpmeta/>");
    WriteText(src + "IMG_0001.THM", "thm");
    WritePhotoTakenAt(src + "IMG_0002.HEIC", "2022:01:02 03:04:05");
    // The MOV holds plain text, not a movie, yet it still joins the HEIC's group under
    // CompanionsAll, going by its name.
    WriteText(src + "IMG_0002.MOV", "not really a film");
    WriteText(src + "IMG_0002.AAE", "<plist/>");
    WritePhotoTakenAt(src + "IMG_0003.jpg", "2023:05:06 07:08:09");
    // notes.txt shares no title with any photo and stays unchanged in every case.
    WriteText(src + "notes.txt", "unrelated");
  }
};

TEST_F(CompanionFilesTest, EachChoiceMovesItsCompanionsWithThePhoto) {
  struct Case {
    int mode;
    std::vector<std::string> after;
  };
  // Each expected folder is listed in byte order, the order NamesIn results are compared in. None
  // renames only the listed photos, Sidecars adds the .xmp, .THM and .AAE files, and All adds the
  // CR2 and the MOV too.
  const Case cases[] = {
      {CompanionsNone,
       {"2021-07-04 10-00-00.JPG", "2022-01-02 03-04-05.HEIC", "2023-05-06 07-08-09.jpg", "IMG_0001.CR2",
        "IMG_0001.JPG.xmp", "IMG_0001.THM", "IMG_0001.xmp", "IMG_0002.AAE", "IMG_0002.MOV", "notes.txt"}},
      {CompanionsSidecars,
       {"2021-07-04 10-00-00.JPG", "2021-07-04 10-00-00.JPG.xmp", "2021-07-04 10-00-00.THM", "2021-07-04 10-00-00.xmp",
        "2022-01-02 03-04-05.AAE", "2022-01-02 03-04-05.HEIC", "2023-05-06 07-08-09.jpg", "IMG_0001.CR2",
        "IMG_0002.MOV", "notes.txt"}},
      {CompanionsAll,
       {"2021-07-04 10-00-00.CR2", "2021-07-04 10-00-00.JPG", "2021-07-04 10-00-00.JPG.xmp", "2021-07-04 10-00-00.THM",
        "2021-07-04 10-00-00.xmp", "2022-01-02 03-04-05.AAE", "2022-01-02 03-04-05.HEIC", "2022-01-02 03-04-05.MOV",
        "2023-05-06 07-08-09.jpg", "notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case empties the folder first, because the previous case's run has already renamed the
    // files.
    for (const std::string& name : NamesIn(src)) std::filesystem::remove(src + name);
    MakeCameraFolder();
    // The outline is turned on so that the run's summary reaches prompts.outlines, which is
    // checked below.
    settings.SetNumber(setting::kShowRenameOutline, 1);
    // Only JPEG and HEIC files are listed, so the CR2 and the MOV can reach the run only as
    // companions.
    ListWith("*.jpg; *.heic", c.mode);
    ASSERT_TRUE(list.RefreshList(RunRenameAll));
    EXPECT_EQ(NamesIn(src), c.after);
    EXPECT_EQ(list.LastRun().failedCount, 0);
  }
  // The last run: 4 companions of the RAW+JPEG group, 2 of the Live Photo, one log line each.
  EXPECT_EQ(list.LastRun().companionCount, 6);
  ASSERT_FALSE(prompts.outlines.empty());
  // The companion count appears in the outline's rich text, in bold.
  EXPECT_NE(prompts.outlines.back().find("Number of Companion Files Renamed: {\\b 6 }"), std::string::npos);
  const auto texts = log.Texts();
  // Each companion gets its own log line, with full old and new paths.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "File '" + src + "IMG_0002.MOV' Renamed as '" + src + "2022-01-02 03-04-05.MOV'"),
            texts.end());
}

TEST_F(CompanionFilesTest, ListShowsTheGroupAndItsListedMembersFollowThePrimary) {
  MakeCameraFolder();
  // This name differs from IMG_0003.jpg only in case, so the list holds two separate photos rather
  // than one group.
  WritePhotoTakenAt(src + "IMG_0003.JPG", "2023:05:06 07:08:10");
  // The JPEG has no date; the RAW has one: the RAW names the group.
  std::filesystem::remove(src + "IMG_0001.JPG");
  WriteText(src + "IMG_0001.JPG", "no exif");
  ListWith("*.*");
  const RenameListRow* raw = RowNamed("IMG_0001.CR2");
  const RenameListRow* jpeg = RowNamed("IMG_0001.JPG");
  ASSERT_TRUE(raw && jpeg);
  // The four are the JPEG, both .xmp forms and the THM.
  EXPECT_EQ(raw->companions.size(), 4u);
  EXPECT_EQ(jpeg->companionOf, "IMG_0001.CR2");
  EXPECT_EQ(jpeg->data.NewName, "2021-07-04 10-00-00.JPG");
  EXPECT_EQ(jpeg->comments, "Moves with 'IMG_0001.CR2'");
  // The primary's comment ends with the count of its companions.
  ASSERT_TRUE(EndsWith(raw->comments, " (+4 companion files)")) << raw->comments;
  // Sidecars listed by "*.*" move with their photo, never on their own.
  EXPECT_EQ(RowNamed("IMG_0001.xmp")->companionOf, "IMG_0001.CR2");
  // Another file of the same format is another photo, never a companion.
  EXPECT_TRUE(RowNamed("IMG_0003.JPG")->companionOf.empty());
  // The lower-case photo has no companions either, since the upper-case one is a photo of its own.
  EXPECT_TRUE(RowNamed("IMG_0003.jpg")->companions.empty());
  // The still photo of a Live Photo pair names it, although both were listed.
  EXPECT_EQ(RowNamed("IMG_0002.MOV")->companionOf, "IMG_0002.HEIC");

  // Renaming only the selected member moves the whole group.
  list.SetRowSelected(list.SelectedRow(), false);
  for (int i = 0; i < list.RowCount(); ++i) list.SetRowSelected(i, list.Rows()[i].data.FileName == "IMG_0001.JPG");
  ASSERT_TRUE(list.RefreshList(RunRenameSelected));
  // The group counts as one renamed row, and its other four files count as companions.
  EXPECT_EQ(list.LastRun().renamedCount, 1);
  EXPECT_EQ(list.LastRun().companionCount, 4);
  EXPECT_TRUE(RowNamed("2021-07-04 10-00-00.JPG") != nullptr);
  EXPECT_TRUE(std::filesystem::exists(src + "2021-07-04 10-00-00.JPG.xmp"));
  // The Live Photo group was not selected and keeps its name.
  EXPECT_TRUE(std::filesystem::exists(src + "IMG_0002.MOV"));
}

// A group takes one counter value for all its files: the next photo gets the
// next value, in the list and in the run, and the stored counter ends there.
TEST_F(CompanionFilesTest, AGroupUsesOneCounterValue) {
  WritePhotoTakenAt(src + "IMG_0001.JPG", "2021:07:04 10:00:00");
  WritePhotoTakenAt(src + "IMG_0001.CR2", "2021:07:04 10:00:00");
  WritePhotoTakenAt(src + "IMG_0002.JPG", "2021:07:04 10:00:01");
  // The stored counter is 127, so the first group takes 128.
  SetPictureCounter(settings, 127);
  settings.SetNumber(setting::kCompanionFiles, CompanionsAll);
  engine.SetSelectionFilter("*.JPG;*.CR2");
  list.SetMaskText("%C3");
  list.RequestReread();
  ASSERT_TRUE(list.RefreshList(RunList));
  // The RAW and JPEG of one group share 128, and the next photo takes 129.
  EXPECT_EQ(RowNamed("IMG_0001.CR2")->data.NewName, "128.CR2");
  EXPECT_EQ(RowNamed("IMG_0001.JPG")->data.NewName, "128.JPG");
  EXPECT_EQ(RowNamed("IMG_0002.JPG")->data.NewName, "129.JPG");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(NamesIn(src), (std::vector<std::string>{"128.CR2", "128.JPG", "129.JPG"}));
  // The stored counter ends at the last value used, 129; a value per file would have made it 130.
  EXPECT_EQ(GetPictureCounter(settings), 129u);
}

TEST_F(CompanionFilesTest, AGroupBlockedByATakenNameChangesNothing) {
  MakeCameraFolder();
  // An unrelated file already holds the THM's new name.
  WriteText(src + "2021-07-04 10-00-00.THM", "someone else's");
  ListWith("*.jpg; *.heic");
  const RenameListRow* jpeg = RowNamed("IMG_0001.JPG");
  ASSERT_TRUE(jpeg);
  // The refusal is reported on the primary JPEG row, naming the blocking file and the group's
  // size.
  EXPECT_EQ(jpeg->comments,
            "'2021-07-04 10-00-00.THM' Already Exists ... Group Will Not be Renamed (+4 companion files)");

  std::vector<DryRunRow> plan;
  // The dry run marks the group refused without touching the disk.
  ASSERT_TRUE(DryRenameRun(list, RunRenameAll, plan));
  EXPECT_TRUE(plan[0].refused);

  const auto before = NamesIn(src);
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  const auto after = NamesIn(src);
  // All five files of the blocked group keep their old names.
  for (const char* name : {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.xmp", "IMG_0001.JPG.xmp", "IMG_0001.THM"})
    EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
  // The whole refused group counts as a single failure.
  EXPECT_EQ(list.LastRun().failedCount, 1);
  // The other groups went ahead.
  EXPECT_TRUE(std::filesystem::exists(src + "2022-01-02 03-04-05.MOV"));
}

TEST_F(CompanionFilesTest, AGroupFoundBlockedAsTheRunReachesItChangesNothing) {
  MakeCameraFolder();
  ListWith("*.jpg");
  // Taken after the list was checked: the run finds it just before the group moves.
  WriteText(src + "2021-07-04 10-00-00.CR2", "arrived late");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  // Both members of the blocked group remain, while the plain photo after them was still renamed.
  EXPECT_TRUE(std::filesystem::exists(src + "IMG_0001.JPG"));
  EXPECT_TRUE(std::filesystem::exists(src + "IMG_0001.CR2"));
  EXPECT_TRUE(std::filesystem::exists(src + "2023-05-06 07-08-09.jpg"));
}

TEST_F(CompanionFilesTest, UndoTakesTheWholeGroupBack) {
  MakeCameraFolder();
  const auto before = NamesIn(src);
  ListWith("*.jpg; *.heic");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  ASSERT_NE(NamesIn(src), before);
  // The last journal listed is taken as the one this run wrote; undoing it must restore every
  // file, companions included.
  const JournalRepair repair = UndoJournalRun(ListJournals().back());
  EXPECT_EQ(repair.notDone, 0);
  EXPECT_EQ(NamesIn(src), before);
}

TEST_F(CompanionFilesTest, CopiesAndDeletionsTakeTheGroup) {
  MakeCameraFolder();
  TempDir target;
  // With this rename type and a target folder, the run is expected to place renamed copies in the
  // target and remove the originals, as the checks below show.
  engine.SetRenameType(TargetRenameDelete);
  engine.SetRenamePath(target.Slash());
  // Only the JPEG is listed, yet all four companions go with it.
  ListWith("IMG_0001.JPG");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(NamesIn(target.Path()), (std::vector<std::string>{"2021-07-04 10-00-00.CR2", "2021-07-04 10-00-00.JPG",
                                                              "2021-07-04 10-00-00.JPG.xmp", "2021-07-04 10-00-00.THM",
                                                              "2021-07-04 10-00-00.xmp"}));
  for (const char* name : {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.xmp", "IMG_0001.JPG.xmp", "IMG_0001.THM"})
    EXPECT_FALSE(std::filesystem::exists(src + name)) << name;

  // Deleting the Live Photo deletes its video and AAE too; the request names them.
  engine.SetRenameType(SimpleRename);
  ListWith("*.heic");
  list.SelectRow(0);
  ASSERT_TRUE(DeleteSelectedFiles(list, true));
  // Exactly one confirmation is asked, and its body must name the movie that goes with the still.
  ASSERT_EQ(prompts.richTextRequests.size(), 1u);
  EXPECT_NE(prompts.richTextRequests[0].body.find("IMG_0002.MOV"), std::string::npos);
  for (const char* name : {"IMG_0002.HEIC", "IMG_0002.MOV", "IMG_0002.AAE"})
    EXPECT_FALSE(std::filesystem::exists(src + name)) << name;
  // The unrelated photo is not deleted.
  EXPECT_TRUE(std::filesystem::exists(src + "IMG_0003.jpg"));
}

TEST_F(CompanionFilesTest, AnyFailingCallLeavesTheGroupWholeUnderOneTitle) {
  const std::vector<std::string> oldNames = {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"};
  const std::vector<std::string> newNames = {"2021-07-04 10-00-00.CR2", "2021-07-04 10-00-00.JPG",
                                             "2021-07-04 10-00-00.xmp"};
  // The helper rebuilds a three-file group, clears the log and messages so only this run's report
  // remains, and fails call number failAt with EIO. It returns how many disk-changing calls were
  // counted; with failAt 0 no call fails.
  auto runWithFault = [&](long failAt) {
    for (const std::string& name : NamesIn(src)) std::filesystem::remove(src + name);
    WritePhotoTakenAt(src + "IMG_0001.JPG", "2021:07:04 10:00:00");
    WriteText(src + "IMG_0001.CR2", "raw");
    WriteText(src + "IMG_0001.xmp", "<x:xmpmeta/>");
    ListWith("*.jpg");
    log.Clear();
    prompts.messages.clear();
    StartFaultInjection(failAt, EIO);
    list.RefreshList(RunRenameAll);
    StopFaultInjection();
    return FaultInjectionCalls();
  };
  // A fault-free run counts the calls; more than three means at least one call beyond the three
  // renames.
  const long calls = runWithFault(0);
  ASSERT_GT(calls, 3);
  // Each counted call is failed in turn, and each time the folder must hold either all old names
  // or all new ones, never a mix.
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    runWithFault(n);
    const auto names = NamesIn(src);
    EXPECT_TRUE(names == oldNames || names == newNames)
        << testing::PrintToString(names) << testing::PrintToString(log.Texts());
    if (names == oldNames) {
      // Reported: a failed row, or a run that refused to start (its journal could not be written).
      const bool refused =
          !prompts.messages.empty() && prompts.messages.back().find("Nothing Renamed") != std::string::npos;
      // A group left with its old names must have been reported, either as a failed row or by a
      // run that stopped before changing anything.
      EXPECT_TRUE(list.LastRun().failedCount > 0 || refused) << testing::PrintToString(log.Texts());
    }
  }
}

TEST(CompanionNameTest, TheGroupTitleWithEachMembersOwnEnding) {
  CRenameFileData primary;
  primary.FileName = "IMG_0001.JPG";
  primary.FileTitle = "IMG_0001";
  primary.FileExt = ".JPG";
  // The new name's extension is lower case, while each companion keeps the case of its own ending.
  primary.NewName = "2021-07-04-001.jpg";  // a mask may change the extension's case
  auto named = [&](const char* ending, int takeout = 0) {
    // The companion's new name is the primary's new title followed by the companion's ending. A
    // takeout form of 1 or 2 appends ".json" or ".supplemental-metadata.json" after that ending
    // instead.
    return CompanionNewName(primary, CompanionFile{"", "", "", ending, takeout});
  };
  EXPECT_EQ(named(".JPG.xmp"), "2021-07-04-001.JPG.xmp");
  EXPECT_EQ(named(".CR2"), "2021-07-04-001.CR2");
  EXPECT_EQ(named(".xmp"), "2021-07-04-001.xmp");
  EXPECT_EQ(named("M01.XML"), "2021-07-04-001M01.XML");
  // "2021-07-04-001" + ".JPG" + ".json".
  EXPECT_EQ(named(".JPG", 1), "2021-07-04-001.JPG.json");
  EXPECT_EQ(named(".JPG", 2), "2021-07-04-001.JPG.supplemental-metadata.json");
}

// Takeout cuts the part before ".json" to 46 characters, never inside a character.
TEST(CompanionNameTest, TakeoutNamesFitIn51Characters) {
  const std::string longName = "Screenshot_20210704-100000_Some Long Application.jpg";
  struct Case {
    std::string file;
    int form;
    std::string json;
  };
  // A 26-character name plus ".supplemental-metada" makes 46 characters, then ".json", for 51. The
  // long screenshot title is cut at 46 before its ".jpg". Forty-five 'a's plus a two-byte UTF-8
  // sequence is 46 characters and is kept whole. Forty 'a's plus seven three-byte sequences is 47
  // characters, so one sequence is dropped and none is split.
  const Case cases[] = {
      {"IMG_1234.JPG", 1, "IMG_1234.JPG.json"},
      {"IMG_1234.JPG", 2, "IMG_1234.JPG.supplemental-metadata.json"},
      {"IMG_20210704_100000123.jpg", 2, "IMG_20210704_100000123.jpg.supplemental-metada.json"},
      {longName, 1, "Screenshot_20210704-100000_Some Long Applicati.json"},
      {std::string(45, 'a') + "\xC3\xA9.jpg", 1, std::string(45, 'a') + "\xC3\xA9.json"},
      {std::string(40, 'a') + "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC.jpg", 1,
       std::string(40, 'a') + "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(TakeoutJsonName(c.file, c.form), c.json) << c.file;
}

}  // namespace
}  // namespace lx
