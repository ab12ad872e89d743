// The companions that phones, cameras and editors write, each in the name
// pattern it has: renamed with its photo, undone with it, and refused with it
// when one new name is taken. Live Photo halves pair by their content
// identifier, whatever their names; a movie of the same name with another
// identifier stays where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "companion_world.h"
#include "live_photo_factory.h"
#include "photo_factory.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"
#include "rename/run/rename_run.h"

namespace lx {
namespace {

using test::CompanionWorld;
using test::NamesIn;
using test::WriteText;

constexpr const char* kIdA = "0A1B2C3D-0000-4000-8000-00000000000A";
constexpr const char* kIdB = "0A1B2C3D-0000-4000-8000-00000000000B";

class CompanionPatterns : public CompanionWorld {
 protected:
  void Clear() {
    for (const std::string& name : NamesIn(src)) std::filesystem::remove(src + name);
  }
  // The new name the list gives the photo, without its extension.
  std::string NewStemOf(const std::string& photo) {
    const RenameListRow* row = RowNamed(photo);
    if (!row) return {};
    return SplitPath(row->data.NewName).title;
  }
};

TEST_F(CompanionPatterns, EachPatternRenamedUndoneAndRefusedWithItsPhoto) {
  const std::string longTitle = "Screenshot_20210704-100000_Some Long Application";
  struct Case {
    const char* what;
    std::string photo;
    std::vector<std::string> companions;
    std::vector<std::string> endings;  // the photo's, then each companion's, after the new title
    const char* liveId = nullptr;      // the photo and movie companions carry this identifier
    const char* movieId = nullptr;     // when the movie carries another one
  };
  const Case cases[] = {
      {"Google Takeout", "IMG_1234.JPG", {"IMG_1234.JPG.json"}, {".JPG", ".JPG.json"}},
      {"Takeout, newer form",
       "IMG_1234.JPG",
       {"IMG_1234.JPG.supplemental-metadata.json"},
       {".JPG", ".JPG.supplemental-metadata.json"}},
      {"Takeout, cut at 46 characters",
       longTitle + ".jpg",
       {"Screenshot_20210704-100000_Some Long Applicati.json"},
       {".jpg", ".jpg.json"}},
      {"DxO and RawTherapee",
       "IMG_1.JPG",
       {"IMG_1.JPG.dop", "IMG_1.pp3", "IMG_1.dop"},
       {".JPG", ".JPG.dop", ".dop", ".pp3"}},
      {"a sidecar named in another case", "IMG_1.JPG", {"img_1.xmp", "Img_1.JPG.XMP"}, {".JPG", ".JPG.XMP", ".xmp"}},
      {"GoPro", "GH010001.MP4", {"GH010001.THM", "GL010001.LRV"}, {".MP4", ".THM", ".LRV"}},
      {"GoPro, older names", "GOPR0001.MP4", {"GOPR0001.LRV", "GOPR0001.THM"}, {".MP4", ".LRV", ".THM"}},
      {"Sony clip metadata", "C0001.MP4", {"C0001M01.XML"}, {".MP4", "M01.XML"}},
      {"Live Photo, _HEVC movie", "IMG_4.JPG", {"IMG_4_HEVC.MOV"}, {".JPG", "_HEVC.MOV"}, kIdA},
      {"Live Photo, other names", "IMG_5.JPG", {"VID_20210704.MOV"}, {".JPG", ".MOV"}, kIdA},
      {"Live Photo, movie without identifier", "IMG_6.JPG", {"IMG_6.MOV"}, {".JPG", ".MOV"}, kIdA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    auto make = [&] {
      if (c.liveId)
        test::WriteLivePhotoStill(src + c.photo, "2021:07:04 10:00:00", c.liveId);
      else if (EndsWith(c.photo, ".MP4"))
        test::WriteLivePhotoMovie(src + c.photo, "");
      else
        test::WritePhotoTakenAt(src + c.photo, "2021:07:04 10:00:00");
      for (const std::string& name : c.companions)
        if (EndsWith(name, ".MOV"))
          test::WriteLivePhotoMovie(src + name, c.movieId ? c.movieId : c.liveId);
        else
          WriteText(src + name, name);
    };
    make();
    const auto before = NamesIn(src);
    ListWith("*.jpg;*.mp4");
    const std::string stem = NewStemOf(c.photo);
    ASSERT_FALSE(stem.empty());
    std::vector<std::string> after;
    for (const std::string& ending : c.endings) after.push_back(stem + ending);
    std::sort(after.begin(), after.end());
    ASSERT_EQ(RowNamed(c.photo)->companions.size(), c.companions.size()) << RowNamed(c.photo)->comments;

    ASSERT_TRUE(list.RefreshList(RunRenameAll));
    EXPECT_EQ(NamesIn(src), after);
    EXPECT_EQ(list.LastRun().failedCount, 0);
    EXPECT_EQ(list.LastRun().companionCount, static_cast<int>(c.companions.size()));

    EXPECT_EQ(UndoJournalRun(ListJournals().back()).notDone, 0);
    EXPECT_EQ(NamesIn(src), before);

    // One companion's new name taken by a file outside the run: the group stays whole.
    const std::string outsider = stem + c.endings.back();
    WriteText(src + outsider, "someone else's");
    ListWith("*.jpg;*.mp4");
    EXPECT_NE(RowNamed(c.photo)->comments.find("Already Exists ... Group Will Not be Renamed"), std::string::npos)
        << RowNamed(c.photo)->comments;
    ASSERT_TRUE(list.RefreshList(RunRenameAll));
    auto expected = before;
    expected.push_back(outsider);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(src), expected);
    EXPECT_EQ(list.LastRun().failedCount, 1);
  }
}

TEST_F(CompanionPatterns, LivePhotoHalvesPairByIdentifierNotByName) {
  // IMG_7's movie carries another photo's identifier; IMG_8's movie carries none of any still here.
  test::WriteLivePhotoStill(src + "IMG_7.JPG", "2021:07:04 10:00:07", kIdA);
  test::WriteLivePhotoMovie(src + "IMG_7.MOV", kIdB);
  test::WriteLivePhotoStill(src + "IMG_9.JPG", "2021:07:04 10:00:09", kIdB);
  test::WriteLivePhotoStill(src + "IMG_8.JPG", "2021:07:04 10:00:08", kIdA);
  test::WriteLivePhotoMovie(src + "IMG_8.MOV", "00000000-0000-4000-8000-000000000000");
  ListWith("*.*");
  // Both movies were listed: IMG_7.MOV moves with the still that carries its identifier.
  EXPECT_EQ(RowNamed("IMG_7.MOV")->companionOf, "IMG_9.JPG");
  EXPECT_TRUE(RowNamed("IMG_7.JPG")->companions.empty());
  EXPECT_TRUE(RowNamed("IMG_8.MOV")->companionOf.empty());
  EXPECT_TRUE(RowNamed("IMG_8.JPG")->companions.empty());
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  const auto names = NamesIn(src);
  EXPECT_NE(std::find(names.begin(), names.end(), "2021-07-04 10-00-09.MOV"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "2021-07-04 10-00-07.JPG"), names.end());
  // A movie with its own identifier and no still of it is renamed on its own, by its own date.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("IMG_", 0) == 0; }), 0);
  EXPECT_EQ(list.LastRun().companionCount, 1);
}

TEST_F(CompanionPatterns, TheSettingNamesTheSidecarExtensions) {
  test::WritePhotoTakenAt(src + "IMG_1.JPG", "2021:07:04 10:00:00");
  for (const char* name : {"IMG_1.on1", "IMG_1.dop", "IMG_1.xmp"}) WriteText(src + name, name);
  settings.SetText(setting::kCompanionExtensions, ".ON1; xmp");
  ListWith("*.jpg", CompanionsSidecars);
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(NamesIn(src), (std::vector<std::string>{"2021-07-04 10-00-00.JPG", "2021-07-04 10-00-00.on1",
                                                    "2021-07-04 10-00-00.xmp", "IMG_1.dop"}));
}

}  // namespace
}  // namespace lx
