// Time zones of a trip: the zone rules (names, offsets, daylight-saving
// changes), the UTC offsets photos and movies record with their date taken,
// and a row's date turned into the trip's zone.
#include <gtest/gtest.h>

#include "imaging/date_taken_details.h"
#include "imaging/exif_access.h"
#include "imaging/trip_time_zone.h"
#include "imaging/wall_clock.h"
#include "media_tools.h"
#include "movie_factory.h"
#include "photo_factory.h"
#include "platform/zone_rules.h"
#include "temp_dir.h"

namespace lx {
namespace {

// Builds an instant from calendar fields through WallSeconds, and the cases below treat it as UTC.
// For example, the Paris change at 01:00 UTC is written Utc(2024, 3, 31, 1, 0, 0). The trailing 0
// fills the last LocalFields member.
TimeT Utc(int y, int mo, int d, int h, int mi, int s) { return WallSeconds(LocalFields{y, mo, d, h, mi, s, 0}); }

// Reads a file the way the list does: the path goes into the row first, then ReadExifData fills
// the date, offsets and fields from the opened file.
CRenameFileData ReadRow(const std::string& path) {
  CRenameFileData row;
  row.FilePath = path;
  OpenedPhoto photo = OpenPhoto(path);
  ReadExifData(&photo, row);
  return row;
}

// Find accepts zone database names, fixed "+hh:mm" offsets and "UTC", and Name gives back the text
// it was found by. OffsetAt gives seconds east of UTC at an instant; for example, Asia/Kolkata is
// 5 * 3600 + 1800 = 19800.
TEST(ZoneRules, NamesAndOffsetsFromTheZoneDatabase) {
  struct Case {
    const char* text;
    TimeT at;
    std::int32_t offset;
  };
  const Case cases[] = {
      {"Asia/Tokyo", Utc(2024, 7, 14, 5, 3, 12), 9 * 3600},
      {"America/New_York", Utc(2024, 1, 10, 12, 0, 0), -5 * 3600},
      {"America/New_York", Utc(2024, 7, 10, 12, 0, 0), -4 * 3600},
      {"Asia/Kolkata", Utc(2024, 7, 10, 12, 0, 0), 5 * 3600 + 1800},
      // Europe/Paris changes at 01:00 UTC on both days.
      {"Europe/Paris", Utc(2024, 3, 31, 0, 59, 59), 3600},
      {"Europe/Paris", Utc(2024, 3, 31, 1, 0, 0), 7200},
      {"Europe/Paris", Utc(2024, 10, 27, 0, 59, 59), 7200},
      {"Europe/Paris", Utc(2024, 10, 27, 1, 0, 0), 3600},
      {"+09:00", Utc(2024, 7, 14, 5, 3, 12), 9 * 3600},
      {"-03:30", Utc(2024, 7, 14, 5, 3, 12), -(3 * 3600 + 1800)},
      {"UTC", Utc(2024, 7, 14, 5, 3, 12), 0},
  };
  for (const Case& c : cases) {
    auto zone = ZoneRules::Find(c.text);
    ASSERT_TRUE(zone) << c.text;
    EXPECT_EQ(zone->Name(), c.text);
    EXPECT_EQ(zone->OffsetAt(c.at), c.offset) << c.text << " at " << c.at;
  }
  // Rejected: empty text, an unknown or misspelled name, an offset past the +18:00 limit, and a
  // bare number with no sign.
  for (const char* bad : {"", "Foo/Bar", "Asia/Tokio", "+25:00", "9", "Etc/Unknown"}) EXPECT_FALSE(ZoneRules::Find(bad)) << bad;
  std::string message;
  // ReadTripZone reports an unknown name through message. An empty setting also gives false but
  // leaves message empty, even after the previous failure, so it is not shown as an error.
  EXPECT_FALSE(ReadTripZone("Foo/Bar", message));
  EXPECT_NE(message.find("Unknown Time Zone 'Foo/Bar'"), std::string::npos) << message;
  EXPECT_FALSE(ReadTripZone("", message));
  EXPECT_TRUE(message.empty());
}

TEST(ZoneRules, WallClockReadingsAroundDaylightSavingChanges) {
  auto paris = ZoneRules::Find("Europe/Paris");
  ASSERT_TRUE(paris);
  // 02:30 does not exist on 31 March: read with the winter offset. On 27 October it exists twice: the first counts.
  EXPECT_EQ(paris->InstantOf({2024, 3, 31, 2, 30, 0, 0}), Utc(2024, 3, 31, 1, 30, 0));
  EXPECT_EQ(paris->InstantOf({2024, 10, 27, 2, 30, 0, 0}), Utc(2024, 10, 27, 0, 30, 0));
  // An ordinary summer reading: 12:00 at +02:00 is 12:00 − 7200 s = 10:00 UTC.
  EXPECT_EQ(paris->InstantOf({2024, 7, 14, 12, 0, 0, 0}), Utc(2024, 7, 14, 10, 0, 0));
}

// ParseUtcOffset needs a sign and a two-digit hour, optionally followed by ":mm" or "mm", or else
// "Z". Minutes of 60 or more, anything beyond +18:00, and blanks give nullopt; for example,
// "+0530" is 5 * 3600 + 30 * 60 = 19800. FormatUtcOffset always writes a sign and hh:mm, so zero
// becomes "+00:00".
TEST(ZoneRules, UtcOffsetTexts) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"+09:00", 32400}, {"-04:00", -14400}, {"+0530", 19800}, {"+09", 32400}, {"Z", 0},
      {"+18:00", 64800}, {"+18:01", std::nullopt}, {"09:00", std::nullopt}, {"+9:00", std::nullopt},
      {"   :  ", std::nullopt}, {"", std::nullopt}, {"+09:60", std::nullopt},
  };
  for (const auto& [text, offset] : cases) EXPECT_EQ(ParseUtcOffset(text), offset) << text;
  EXPECT_EQ(FormatUtcOffset(32400), "+09:00");
  EXPECT_EQ(FormatUtcOffset(-(3 * 3600 + 1800)), "-03:30");
  EXPECT_EQ(FormatUtcOffset(0), "+00:00");
}

class RecordedOffsets : public ::testing::Test {
 protected:
  // Each test writes its photos and movies here.
  test::TempDir dir{"lx-trip-offsets"};
};

TEST_F(RecordedOffsets, PhotosTakeTheOffsetOfTheirDateElseOffsetTime) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> exif;
    std::optional<std::int32_t> offset;
  };
  // OffsetTimeOriginal wins over OffsetTime (both.jpg gives +05:30, not +01:00). An offset of
  // blanks and colons counts as none.
  const Case cases[] = {
      {"original.jpg", {{"Exif.Photo.OffsetTimeOriginal", "+09:00"}}, 9 * 3600},
      {"general.jpg", {{"Exif.Photo.OffsetTime", "-04:00"}}, -4 * 3600},
      {"both.jpg", {{"Exif.Photo.OffsetTime", "+01:00"}, {"Exif.Photo.OffsetTimeOriginal", "+05:30"}}, 19800},
      {"blank.jpg", {{"Exif.Photo.OffsetTimeOriginal", "   :  "}}, std::nullopt},
      {"none.jpg", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    test::WritePhoto(dir.File(c.name), {.dateTimeOriginal = "2024:07:14 14:03:12", .exif = c.exif});
    CRenameFileData row = ReadRow(dir.File(c.name));
    ASSERT_TRUE(row.ExifDateValid) << c.name;
    EXPECT_EQ(row.RecordedOffset, c.offset) << c.name;
    EXPECT_EQ(row.ExifOffset, c.offset) << c.name;
    // With the setting empty the list shows the camera's reading, as it always did.
    EXPECT_EQ(FormatExifDateText(row), "14-07-2024 14-03-12") << c.name;
  }
}

// Movies store ExifDate as the UTC instant and show it in the computer's zone: 05:03:12 + 7200 s =
// 07:03:12. ExifOffset is that zone's 7200 for both clips, while RecordedOffset comes only from
// the phone's local creation date with its +0900.
TEST_F(RecordedOffsets, MoviesKeepTheirUtcTimeAndThePhonesOffset) {
  const TimeT utc = Utc(2024, 7, 14, 5, 3, 12);
  test::WriteMovie(dir.File("phone.mov"), utc, "2024-07-14T14:03:12+0900");
  test::WriteMovie(dir.File("camera.mp4"), utc);
  CRenameFileData phone = ReadRow(dir.File("phone.mov"));
  CRenameFileData camera = ReadRow(dir.File("camera.mp4"));
  for (const CRenameFileData* row : {&phone, &camera}) {
    ASSERT_TRUE(row->ExifDateValid);
    EXPECT_EQ(row->ExifDate, utc);
    EXPECT_EQ(FormatExifDateText(*row), "14-07-2024 07-03-12");  // the computer's zone (Paris, summer)
    EXPECT_EQ(row->ExifOffset, 7200);
  }
  EXPECT_EQ(phone.RecordedOffset, 9 * 3600);
  EXPECT_FALSE(camera.RecordedOffset);

  // The layout ffmpeg writes for a phone's metadata item reads the same.
  if (!test::Have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string clip = dir.File("ffmpeg.mov");
  // Writes both the UTC creation_time and the phone's local creation date with +0900.
  // use_metadata_tags makes ffmpeg keep the second as a metadata item.
  ASSERT_TRUE(test::RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=blue:s=64x48:d=0.2 -c:v mpeg4 "
                               "-metadata creation_time=2024-07-14T05:03:12Z -metadata "
                               "com.apple.quicktime.creationdate=2024-07-14T14:03:12+0900 -movflags use_metadata_tags "
                               "-f mov '" + clip + "'"));
  CRenameFileData made = ReadRow(clip);
  EXPECT_EQ(made.ExifDate, utc);
  EXPECT_EQ(made.RecordedOffset, 9 * 3600);
}

TEST_F(RecordedOffsets, TripZoneTurnsKnownOffsetsAndKeepsCameraReadings) {
  auto tokyo = ZoneRules::Find("Asia/Tokyo");
  ASSERT_TRUE(tokyo);
  test::WritePhoto(dir.File("ny.jpg"),
                   {.dateTimeOriginal = "2024:07:14 01:03:12", .exif = {{"Exif.Photo.OffsetTimeOriginal", "-04:00"}}});
  test::WritePhoto(dir.File("camera.jpg"), {.dateTimeOriginal = "2024:07:14 14:10:00"});
  test::WriteMovie(dir.File("clip.mp4"), Utc(2024, 7, 14, 5, 5, 0));
  struct Case {
    const char* name;
    const char* text;
    TimeT instant;
  };
  // ny.jpg: 01:03:12 at −04:00 is 05:03:12 UTC, which is 14:03:12 at +09:00. clip.mp4 already
  // holds its UTC instant. camera.jpg has no offset, so its reading stays 14:10:00, and its
  // instant is 14:10 − 9 h = 05:10 UTC.
  const Case cases[] = {
      {"ny.jpg", "14-07-2024 14-03-12", Utc(2024, 7, 14, 5, 3, 12)},
      {"clip.mp4", "14-07-2024 14-05-00", Utc(2024, 7, 14, 5, 5, 0)},
      {"camera.jpg", "14-07-2024 14-10-00", Utc(2024, 7, 14, 5, 10, 0)},  // as written, read as Tokyo's clock
  };
  for (const Case& c : cases) {
    CRenameFileData row = ReadRow(dir.File(c.name));
    ApplyTripZone(*tokyo, row);
    EXPECT_EQ(FormatExifDateText(row), c.text) << c.name;
    EXPECT_EQ(row.ExifDate, c.instant) << c.name;
    EXPECT_EQ(row.ExifOffset, 9 * 3600) << c.name;
    EXPECT_EQ(row.ExifFields.weekday, 0) << c.name;  // a Sunday
  }
  // A photo without a date is left alone.
  test::WritePhoto(dir.File("undated.jpg"));
  // Without a date there is nothing to turn: the text stays kExifDateNotAvailable and no offset is
  // set.
  CRenameFileData undated = ReadRow(dir.File("undated.jpg"));
  ApplyTripZone(*tokyo, undated);
  EXPECT_EQ(FormatExifDateText(undated), kExifDateNotAvailable);
  EXPECT_FALSE(undated.ExifOffset);
}

TEST_F(RecordedOffsets, DetailsShowTheRecordedOffsetAndTheTripDate) {
  test::WritePhoto(dir.File("ny.jpg"),
                   {.dateTimeOriginal = "2024:07:14 01:03:12", .exif = {{"Exif.Photo.OffsetTimeOriginal", "-04:00"}}});
  // Looks through every group for the first row with this name; gives nullopt when no group has
  // one.
  auto rowValue = [](const PropertyGrid& grid, const char* name) -> std::optional<std::string> {
    for (const auto& group : grid)
      for (const auto& row : group.rows)
        if (row.name == name) return row.value;
    return std::nullopt;
  };
  PropertyGrid plain;
  AddDateTakenGroup(plain, dir.File("ny.jpg"), ClockCorrection{});
  // Without a trip zone the grid shows the photo's recorded offset and has no trip date row.
  EXPECT_EQ(rowValue(plain, kTimeZoneOffsetRow), "-04:00");
  EXPECT_FALSE(rowValue(plain, kTripDateRow));
  PropertyGrid trip;
  // The one-hour correction is applied before the zone. 01:03:12 at −04:00 is 05:03:12 UTC, plus
  // 3600 s is 06:03:12 UTC, which is 15:03:12 in Tokyo.
  AddDateTakenGroup(trip, dir.File("ny.jpg"), ClockCorrection{3600, ""}, ZoneRules::Find("Asia/Tokyo"));
  EXPECT_EQ(rowValue(trip, kCameraDateRow), "14-07-2024 01-03-12");
  EXPECT_EQ(rowValue(trip, kCorrectedDateRow), "14-07-2024 02-03-12");
  EXPECT_EQ(rowValue(trip, kTripZoneRow), "Asia/Tokyo (+09:00)");
  EXPECT_EQ(rowValue(trip, kTripDateRow), "14-07-2024 15-03-12");
}

}  // namespace
}  // namespace lx
