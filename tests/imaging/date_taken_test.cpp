// The date taken of every kind of file photographers bring, in its order of
// sources, and the clock reading kept as it stands across daylight-saving
// changes (the test programs run with TZ=Europe/Paris).
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdio>
#include <exiv2/exiv2.hpp>

#include "engine/engine.h"
#include "imaging/date_taken.h"
#include "imaging/exif_access.h"
#include "imaging/wall_clock.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "photo_factory.h"
#include "rename/run/file_times.h"
#include "rename/list/rename_list.h"
#include "scripted_prompts.h"
#include "storage/setting_keys.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::PhotoSpec;
using test::TempDir;
using test::WriteFile;
using test::WritePhoto;

// Opens without checking the status, so a failed open reaches ReadExifData as it is.
CRenameFileData ReadRow(const std::string& path) {
  OpenedPhoto photo = OpenPhoto(path);
  CRenameFileData row;
  ReadExifData(&photo, row);
  return row;
}

void AddXmp(const std::string& path, const std::string& key, const std::string& value) {
  auto image = Exiv2::ImageFactory::open(path);
  // Reading first keeps the metadata already written when writeMetadata saves the new XMP key.
  image->readMetadata();
  image->xmpData()[key] = value;
  image->writeMetadata();
}

// A rename list over one folder, listed with a mask.
struct Listing {
  // Members are built in this order: the settings need the config folder, the engine the settings,
  // and the list everything above it.
  TempDir config{"lx-date-taken-config"};
  SettingsStore settings{config.Path()};
  CLorvexandrinEngine engine{settings};
  NoKeywordSource keywords;
  test::ScriptedPrompts prompts;
  CMaskData mask;
  RenameListModel list{engine, prompts, keywords, mask};

  void Read(const std::string& folder, const std::string& maskText) {
    // Reloaded on each Read, so a setting changed between two reads takes effect.
    engine.LoadEngineSettings(false);
    engine.UseFolderSource(folder + "/");
    engine.SetRenamePath(folder + "/");
    list.SetMaskText(maskText);
    list.RequestReread();
    // An ASSERT here ends only Read; the calling test carries on.
    ASSERT_TRUE(list.RefreshList(RunList));
  }
};

// Exif 02:30 on the spring day has no such local time in Paris; on the autumn
// day it exists twice. Both must be listed and named as the camera wrote them.
TEST(DateTaken, DaylightSavingGapAndFoldKeepTheCameraClock) {
  TempDir dir;
  test::WritePhotoTakenAt(dir.File("a-spring.jpg"), "2024:03:31 02:30:00");
  test::WritePhotoTakenAt(dir.File("b-autumn.jpg"), "2024:10:27 02:30:00");
  test::WritePhotoTakenAt(dir.File("c-before.jpg"), "2024:03:31 01:59:59");
  Listing listing;
  // %a gives the weekday, Sun for both changeover days.
  listing.Read(dir.Path(), "%Y-%m-%d %H-%M-%S %a");
  // The a-, b-, c- prefixes fix the row order the expected table follows.
  ASSERT_EQ(listing.list.RowCount(), 3);
  const struct {
    const char* column;
    const char* name;
  } expected[] = {
      {"31-03-2024 02-30-00", "2024-03-31 02-30-00 Sun.jpg"},
      {"27-10-2024 02-30-00", "2024-10-27 02-30-00 Sun.jpg"},
      {"31-03-2024 01-59-59", "2024-03-31 01-59-59 Sun.jpg"},
  };
  for (int i = 0; i < 3; ++i) {
    const RenameListRow& row = *listing.list.Row(i);
    SCOPED_TRACE(row.data.FileName);
    EXPECT_EQ(row.exifDateText, expected[i].column);
    EXPECT_EQ(row.data.NewName, expected[i].name);
    // The column text made from the data alone must match the row's stored text.
    EXPECT_EQ(ExifDateColumnText(row.data), expected[i].column);
  }
  // The instant still sorts and sets file times: the gap's 02:30 is after 01:59:59.
  EXPECT_GT(listing.list.Row(0)->data.ExifDate, listing.list.Row(2)->data.ExifDate);
}

TEST(DateTaken, SourcesInOrder) {
  TempDir dir;
  struct Case {
    const char* name;
    std::optional<std::string> original;
    std::optional<std::string> digitized;
    std::vector<std::pair<std::string, std::string>> xmp;
    std::optional<std::string> sidecar;  // NAME.xmp beside the photo
    ExifDateSource source;
    const char* text;
  };
  // The fraction .50 and the +02:00 offset are dropped: the sidecar case expects 10-11-12.
  const std::string sidecar =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
      "xmp:CreateDate='2022-08-09T10:11:12.50+02:00'/></rdf:RDF></x:xmpmeta>";
  // Order of sources, by the cases: DateTimeOriginal, then DateTimeDigitized, then XMP inside the
  // file, then the sidecar; the first case holds all of them and the original wins. A blank
  // original counts as missing. In the file's XMP, Xmp.exif.DateTimeOriginal comes before
  // photoshop's DateCreated and keeps its 02:30 with the offset dropped, and a date alone gives
  // midnight.
  const Case cases[] = {
      {"original wins",
       "2021:01:02 03:04:05",
       "2020:01:01 00:00:00",
       {},
       sidecar,
       ExifDateSource::DateTimeOriginal,
       "02-01-2021 03-04-05"},
      {"digitized stands in",
       std::nullopt,
       "2020:05:06 07:08:09",
       {},
       std::nullopt,
       ExifDateSource::DateTimeDigitized,
       "06-05-2020 07-08-09"},
      {"empty original",
       "    :  :     :  :  ",
       "2020:05:06 07:08:09",
       {},
       std::nullopt,
       ExifDateSource::DateTimeDigitized,
       "06-05-2020 07-08-09"},
      {"xmp exif date first",
       std::nullopt,
       std::nullopt,
       {{"Xmp.photoshop.DateCreated", "2019-01-01"}, {"Xmp.exif.DateTimeOriginal", "2019-03-31T02:30:00+01:00"}},
       sidecar,
       ExifDateSource::Xmp,
       "31-03-2019 02-30-00"},
      {"photoshop date only",
       std::nullopt,
       std::nullopt,
       {{"Xmp.photoshop.DateCreated", "2018-07-14"}},
       std::nullopt,
       ExifDateSource::Xmp,
       "14-07-2018 00-00-00"},
      {"sidecar", std::nullopt, std::nullopt, {}, sidecar, ExifDateSource::XmpSidecar, "09-08-2022 10-11-12"},
      {"nothing", std::nullopt, std::nullopt, {}, std::nullopt, ExifDateSource::None, "Exif Date Not Available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("IMG_1.JPG");
    // Every case reuses IMG_1; the sidecar a previous case left is removed, and a missing one is
    // no error.
    std::remove(dir.File("IMG_1.xmp").c_str());
    PhotoSpec spec;
    spec.dateTimeOriginal = c.original;
    if (c.digitized) spec.exif.push_back({"Exif.Photo.DateTimeDigitized", *c.digitized});
    WritePhoto(path, spec);
    for (const auto& [key, value] : c.xmp) AddXmp(path, key, value);
    if (c.sidecar) WriteFile(dir.File("IMG_1.xmp"), *c.sidecar);
    CRenameFileData row = ReadRow(path);
    EXPECT_EQ(row.ExifSource, c.source);
    // The date is valid exactly when some source supplied it.
    EXPECT_EQ(row.ExifDateValid, c.source != ExifDateSource::None);
    EXPECT_EQ(FormatExifDateText(row), c.text);
    // No case, not even the one without any date, sets an error.
    EXPECT_TRUE(row.ErrorText.empty());
  }
}

TEST(DateTaken, XmpDateTexts) {
  const struct {
    const char* text;
    const char* expected;  // nullptr: no date
  } cases[] = {
      {"2024-03-31T02:30:00+01:00", "31-03-2024 02-30-00"},
      {"2024-03-31T02:30Z", "31-03-2024 02-30-00"},
      {"2024-03-31T02:30:07.123", "31-03-2024 02-30-07"},
      {"2024-03", "01-03-2024 00-00-00"},
      {"2024-02-30", nullptr},
      {"2024-03-31 02:30:00", nullptr},
      {"24-03-31", nullptr},
      {"", nullptr},
  };
  // The cases show the rules: the zone and the fraction are dropped, and a missing day becomes the
  // 1st at midnight. An impossible day, a space separator, a two-digit year or empty text give no
  // date.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto fields = ParseXmpDateFields(c.text);
    ASSERT_EQ(fields.has_value(), c.expected != nullptr);
    if (fields) {
      EXPECT_EQ(FormatFieldsText(*fields), c.expected);
    }
  }
  // The weekday comes from the calendar, not from the C library's time zone.
  EXPECT_EQ(ParseExifDateFields("2024:03:31 02:30:00")->weekday, 0);
  EXPECT_EQ(ParseExifDateFields("1969:07:20 20:17:00")->weekday, 0);
  EXPECT_EQ(ParseExifDateFields("2000:02:29 12:00:00")->weekday, 2);
}

TEST(DateTaken, FileDateSourceSetting) {
  TempDir dir;
  const std::string path = dir.File("no-exif.jpg");
  WritePhoto(path);
  // Modification time 2015-06-01 12:00:00 UTC = 14:00:00 in Paris.
  const struct timeval times[2] = {{1433160000, 0}, {1433160000, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0);
  Listing listing;
  // With source 1 the file date comes from the modification time, shown in Paris summer time
  // (UTC+2).
  listing.settings.SetNumber(setting::kFileDateSource, 1);
  listing.Read(dir.Path(), "%Y%m%d-%H%M%S");
  ASSERT_EQ(listing.list.RowCount(), 1);
  EXPECT_EQ(listing.list.Row(0)->fileDateText, "01-06-2015 14-00-00");
  EXPECT_EQ(listing.list.Row(0)->data.NewName, "20150601-140000.jpg");
  listing.settings.SetNumber(setting::kFileDateSource, 0);
  listing.Read(dir.Path(), "%Y%m%d-%H%M%S");
  // With source 0 the file date is the creation time.
  EXPECT_EQ(listing.list.Row(0)->data.FileDate, listing.list.Row(0)->data.CreationTime);
}

}  // namespace
}  // namespace lx
