// Camera clock correction: the shift's text, calendar arithmetic across a
// daylight-saving change, and a listed folder whose names and Exif column
// follow the corrected time for the chosen camera only.
#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/engine.h"
#include "imaging/clock_correction.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "photo_factory.h"
#include "rename/list/rename_list.h"
#include "scripted_prompts.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

// A shift is [-][D:]HH:MM:SS. For example "1:02:03:04" gives 86400 + 7200 + 180 + 4 = 93784. A
// minute of 60, an hour of 24 after a day field, two fields, an empty text, a '+', a non-digit, a
// second '-' or 25000 days are all rejected.
TEST(ClockCorrectionTest, ShiftTexts) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {"01:00:00", 3600},
      {"-01:00:00", -3600},
      {"1:02:03:04", 93784},
      {"-2:00:00:00", -172800},
      {"00:00:00", 0},
      {"00:60:00", std::nullopt},
      {"1:24:00:00", std::nullopt},
      {"01:00", std::nullopt},
      {"", std::nullopt},
      {"+01:00:00", std::nullopt},
      {"a:00:00", std::nullopt},
      {"--01:00:00", std::nullopt},
      {"25000:00:00:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTimeShift(c.text), c.seconds) << c.text;
  // The day field is written only when it is not zero, and hours keep two digits only without it.
  EXPECT_EQ(FormatTimeShift(-93784), "-1:02:03:04");
  EXPECT_EQ(FormatTimeShift(3600), "01:00:00");
}

TEST(ClockCorrectionTest, ShiftMovesTheClockReadingOnTheCalendar) {
  // Paris springs forward at 02:00 on 2024-03-31: the reading still moves by exactly one hour.
  LocalFields f;
  f.year = 2024, f.month = 3, f.day = 31, f.hour = 1, f.minute = 30, f.second = 0;
  // Arithmetic runs on the calendar fields and not through local time, so 01:30 plus 3600 gives
  // 02:30, an hour that does not exist in Paris that day.
  auto shifted = ShiftFields(f, 3600);
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->hour, 2);
  EXPECT_EQ(shifted->day, 31);
  // Back over a year end.
  f.year = 2024, f.month = 1, f.day = 1, f.hour = 0, f.minute = 10;
  // 2024-01-01 00:10 minus 3600 seconds borrows across the day, the month and the year and gives
  // 2023-12-31 23:10.
  shifted = ShiftFields(f, -3600);
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->year, 2023);
  EXPECT_EQ(shifted->month, 12);
  EXPECT_EQ(shifted->day, 31);
  EXPECT_EQ(shifted->hour, 23);
}

// Model names are compared without regard to case or trailing blanks. An empty model matches an
// empty one, and a zero shift never counts as applying.
TEST(ClockCorrectionTest, ModelsMatchWithoutCaseOrTrailingBlanks) {
  ClockCorrection correction{3600, "Canon EOS 5D"};
  EXPECT_TRUE(CorrectionAppliesTo(correction, "canon eos 5d  "));
  EXPECT_FALSE(CorrectionAppliesTo(correction, "Canon EOS 6D"));
  EXPECT_TRUE(CorrectionAppliesTo({3600, ""}, ""));
  EXPECT_FALSE(CorrectionAppliesTo({0, ""}, "any"));
}

// Members are built in declaration order: the engine needs the settings and the list needs engine,
// prompts, keywords and mask, so moving one below its user would hand it an unbuilt object.
class ClockCorrectionListTest : public ::testing::Test {
 protected:
  test::TempDir config;
  SettingsStore settings{config.Path()};
  CLorvexandrinEngine engine{settings};
  NoKeywordSource keywords;
  test::ScriptedPrompts prompts;
  CMaskData mask;
  RenameListModel list{engine, prompts, keywords, mask};
  test::TempDir dir;
  std::string src = dir.Slash();

  // The two photos are five seconds apart and differ only by camera model, so the shift shows on
  // one of them only.
  void SetUp() override {
    engine.LoadEngineSettings(false);
    engine.UseFolderSource(src);
    engine.SetRenamePath(src);
    test::WritePhoto(src + "a.jpg",
                     {.dateTimeOriginal = "2024:03:31 01:30:00", .exif = {{"Exif.Image.Model", "Slow"}}});
    test::WritePhoto(src + "b.jpg",
                     {.dateTimeOriginal = "2024:03:31 01:30:05", .exif = {{"Exif.Image.Model", "Fast"}}});
  }

  // The mask holds only date and time fields, so each new name is the capture time the list
  // computed.
  void List() {
    list.SetMaskText("%Y-%m-%d %H-%M-%S");
    list.RequestReread();
    ASSERT_TRUE(list.RefreshList(RunList));
  }
};

TEST_F(ClockCorrectionListTest, OnlyTheChosenCameraIsCorrected) {
  // One hour (3600 seconds) for model "Slow" only.
  settings.SetNumber(setting::kExifTimeShift, 3600);
  settings.SetText(setting::kExifTimeShiftModel, "Slow");
  List();
  ASSERT_EQ(list.RowCount(), 2);
  const CRenameFileData& a = list.Rows()[0].data;
  // Into the daylight-saving gap and out of it as the camera would have read it.
  EXPECT_EQ(a.NewName, "2024-03-31 02-30-00.jpg");
  // The Exif column shows the corrected time in day-month-year order, while CameraExifFields keeps
  // the camera's own hour, 1.
  EXPECT_EQ(list.Rows()[0].exifDateText, "31-03-2024 02-30-00");
  EXPECT_EQ(a.ExifShift, 3600);
  EXPECT_EQ(a.CameraExifFields.hour, 1);
  // The "Fast" photo keeps its time and its shift is 0.
  EXPECT_EQ(list.Rows()[1].data.NewName, "2024-03-31 01-30-05.jpg");
  EXPECT_EQ(list.Rows()[1].data.ExifShift, 0);
}

TEST_F(ClockCorrectionListTest, ANegativeShiftForEveryCamera) {
  // -90 is stored as its unsigned 32-bit form and expected to come back as -90 seconds: 01:30:00
  // gives 01:28:30 and 01:30:05 gives 01:28:35, with no model limiting it.
  settings.SetNumber(setting::kExifTimeShift, static_cast<std::uint32_t>(-90));
  List();
  EXPECT_EQ(list.Rows()[0].data.NewName, "2024-03-31 01-28-30.jpg");
  EXPECT_EQ(list.Rows()[1].data.NewName, "2024-03-31 01-28-35.jpg");
}

}  // namespace
}  // namespace lx
