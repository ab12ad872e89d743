// --time-zone and "NameTimeZone": a trip's photos with recorded offsets, a
// camera without one and a phone's UTC videos named in order in the trip's
// zone; nothing changed without it; daylight-saving changes of the zone; an
// unknown zone refused; the details and JSON dates carrying the offsets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "movie_factory.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/zone_rules.h"
#include "temp_dir.h"

namespace lx {
namespace {

using nlohmann::json;

TimeT Utc(int y, int mo, int d, int h, int mi, int s) { return WallSeconds(LocalFields{y, mo, d, h, mi, s, 0}); }

class CliTripZone : public ::testing::Test {
 protected:
  test::CliResult Run(std::vector<std::string> args) { return test::RunCli(args, env); }
  // name -> new name of a --json list.
  std::map<std::string, json> ListJson(std::vector<std::string> args) {
    args.insert(args.begin(), {"list", "--json", "--filter", "*.*", "--mask", "%Y-%m-%d %H-%M-%S"});
    args.push_back(photos.Path());
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, json> rows;
    for (const json& row : json::parse(r.out)) rows[row["current_name"].get<std::string>()] = row;
    return rows;
  }

  test::TempDir home{"lx-cli-trip"};
  test::TempDir photos{"lx-cli-trip-photos"};
  std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", home.File("config")},
                                         {"XDG_DATA_HOME", home.File("data")},
                                         {"XDG_STATE_HOME", home.File("state")},
                                         {"TZ", "Europe/Paris"}};
};

// In Tokyo: a phone's photo (+09:00), a photo from a camera still set to New
// York time that recorded it (-04:00), a camera without an offset set to
// Tokyo time, and the phone's video (UTC) shot between them.
TEST_F(CliTripZone, TripSetIsNamedInOrderInTheTripZoneAndUnchangedWithout) {
  test::WritePhoto(photos.File("phone.jpg"), {.dateTimeOriginal = "2024:07:14 14:03:12",
                                              .exif = {{"Exif.Photo.OffsetTimeOriginal", "+09:00"}}});
  test::WritePhoto(photos.File("newyork.jpg"), {.dateTimeOriginal = "2024:07:14 01:04:00",
                                                .exif = {{"Exif.Photo.OffsetTime", "-04:00"}}});
  test::WritePhoto(photos.File("camera.jpg"), {.dateTimeOriginal = "2024:07:14 14:10:00"});
  test::WriteMovie(photos.File("video.mov"), Utc(2024, 7, 14, 5, 5, 0), "2024-07-14T14:05:00+0900");

  struct Expect {
    const char* name;
    const char* plainName;
    const char* plainIso;
    const char* tripName;
    const char* tripIso;
  };
  const Expect expected[] = {
      {"phone.jpg", "2024-07-14 14-03-12.jpg", "2024-07-14T14:03:12+09:00", "2024-07-14 14-03-12.jpg",
       "2024-07-14T14:03:12+09:00"},
      {"newyork.jpg", "2024-07-14 01-04-00.jpg", "2024-07-14T01:04:00-04:00", "2024-07-14 14-04-00.jpg",
       "2024-07-14T14:04:00+09:00"},
      {"video.mov", "2024-07-14 07-05-00.mov", "2024-07-14T07:05:00+02:00", "2024-07-14 14-05-00.mov",
       "2024-07-14T14:05:00+09:00"},
      {"camera.jpg", "2024-07-14 14-10-00.jpg", "2024-07-14T14:10:00+02:00", "2024-07-14 14-10-00.jpg",
       "2024-07-14T14:10:00+09:00"},
  };
  auto plain = ListJson({});
  auto emptyZone = ListJson({"--time-zone", ""});
  auto trip = ListJson({"--time-zone", "Asia/Tokyo"});
  auto fixed = ListJson({"--time-zone", "+09:00"});
  for (const Expect& e : expected) {
    EXPECT_EQ(plain[e.name]["new_name"], e.plainName) << e.name;
    EXPECT_EQ(plain[e.name]["exif_date_iso"], e.plainIso) << e.name;
    EXPECT_EQ(emptyZone[e.name], plain[e.name]) << e.name;
    EXPECT_EQ(trip[e.name]["new_name"], e.tripName) << e.name;
    EXPECT_EQ(trip[e.name]["exif_date_iso"], e.tripIso) << e.name;
    EXPECT_EQ(fixed[e.name]["new_name"], e.tripName) << e.name;
  }

  // Sorted by the new name, the trip reads in the order it was shot; a rename leaves it so.
  auto sorted = Run({"rename", "--filter", "*.*", "--mask", "%Y-%m-%d %H-%M-%S", "--time-zone", "Asia/Tokyo", "--sort", "new",
                     photos.Path()});
  ASSERT_EQ(sorted.exitCode, 0) << sorted.err;
  std::vector<std::string> order;
  for (const std::string& line : test::Lines(sorted.out)) order.push_back(line.substr(line.find('\t') + 1, 23));
  EXPECT_EQ(order, (std::vector<std::string>{"2024-07-14 14-03-12.jpg", "2024-07-14 14-04-00.jpg",
                                             "2024-07-14 14-05-00.mov", "2024-07-14 14-10-00.jpg"}));
  EXPECT_TRUE(PathExists(photos.File("2024-07-14 14-05-00.mov")));
  // The option held for that run only.
  EXPECT_EQ(Run({"settings", "get", "NameTimeZone"}).out, "\n");
}

// Named in the trip's zone, a video's file time is still the moment it was shot.
TEST_F(CliTripZone, FileTimesKeepTheTrueMomentInTheTripZone) {
  const TimeT shot = Utc(2024, 7, 14, 5, 5, 0);
  test::WriteMovie(photos.File("video.mov"), shot);
  auto r = Run({"rename", "--filter", "*.*", "--mask", "%Y-%m-%d %H-%M-%S", "--time-zone", "Asia/Tokyo",
                "--time-change", "modification", photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  FileTimes times;
  ASSERT_EQ(ReadFileTimes(photos.File("2024-07-14 14-05-00.mov"), times), 0);
  EXPECT_EQ(times.modification, shot);
}

TEST_F(CliTripZone, VideosAcrossDaylightSavingChangesOfTheTripZone) {
  struct Case {
    const char* name;
    TimeT utc;
    const char* exifDate;
  };
  // Europe/Paris moves at 01:00 UTC on 31 March (to +02:00) and on 27 October (back to +01:00).
  const Case cases[] = {
      {"a.mp4", Utc(2024, 3, 31, 0, 59, 59), "31-03-2024 01-59-59"},
      {"b.mp4", Utc(2024, 3, 31, 1, 0, 0), "31-03-2024 03-00-00"},
      {"c.mp4", Utc(2024, 10, 27, 0, 30, 0), "27-10-2024 02-30-00"},
      {"d.mp4", Utc(2024, 10, 27, 1, 30, 0), "27-10-2024 02-30-00"},
  };
  for (const Case& c : cases) test::WriteMovie(photos.File(c.name), c.utc);
  // The computer is elsewhere: the zone's own rules decide.
  env["TZ"] = "America/Los_Angeles";
  auto rows = ListJson({"--time-zone", "Europe/Paris"});
  for (const Case& c : cases) EXPECT_EQ(rows[c.name]["exif_date"], c.exifDate) << c.name;
  EXPECT_EQ(rows["c.mp4"]["exif_date_iso"], "2024-10-27T02:30:00+02:00");
  EXPECT_EQ(rows["d.mp4"]["exif_date_iso"], "2024-10-27T02:30:00+01:00");
  // The hour that happens twice gives the same name twice: the second takes a suffix.
  EXPECT_NE(rows["c.mp4"]["new_name"], rows["d.mp4"]["new_name"]);
}

TEST_F(CliTripZone, UnknownZoneIsRefusedAndChangesNothing) {
  test::WritePhoto(photos.File("a.jpg"), {.dateTimeOriginal = "2024:07:14 14:03:12"});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"rename", "--time-zone", "Foo/Bar", "--mask", "%Y", photos.Path()},
           {"list", "--time-zone", "+25:00", photos.Path()},
           {"rename", "--dry-run", "--time-zone", "Mars/Olympus", photos.Path()},
           {"details", "--time-zone", "Foo/Bar", photos.File("a.jpg")},
       }) {
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << r.err;
    EXPECT_NE(r.err.find("Unknown Time Zone '"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  EXPECT_TRUE(PathExists(photos.File("a.jpg")));
  auto set = Run({"settings", "set", "NameTimeZone", "Foo/Bar"});
  EXPECT_EQ(set.exitCode, 1) << set.err;
  EXPECT_EQ(Run({"settings", "get", "NameTimeZone"}).out, "\n");
  // A known one is stored by --save and then applies by itself.
  test::WriteMovie(photos.File("v.mp4"), Utc(2024, 7, 14, 5, 5, 0));
  ASSERT_EQ(Run({"list", "--save", "--time-zone", "Asia/Tokyo", photos.Path()}).exitCode, 0);
  EXPECT_EQ(Run({"settings", "get", "NameTimeZone"}).out, "Asia/Tokyo\n");
  EXPECT_EQ(ListJson({})["v.mp4"]["exif_date"], "14-07-2024 14-05-00");
}

TEST_F(CliTripZone, DetailsShowTheRecordedOffsetAndTheTripDate) {
  test::WriteMovie(photos.File("video.mov"), Utc(2024, 7, 14, 5, 5, 0), "2024-07-14T14:05:00+0900");
  auto plain = Run({"details", photos.File("video.mov")});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_NE(plain.out.find("Date Taken\tTime Zone Offset\t+09:00\t"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("Trip Time Zone"), std::string::npos);
  auto trip = Run({"details", "--time-zone", "Asia/Tokyo", photos.File("video.mov")});
  ASSERT_EQ(trip.exitCode, 0) << trip.err;
  EXPECT_NE(trip.out.find("Date Taken\tTrip Time Zone\tAsia/Tokyo (+09:00)\t"), std::string::npos) << trip.out;
  EXPECT_NE(trip.out.find("Date Taken\tDate Taken in Trip Time Zone\t14-07-2024 14-05-00\t"), std::string::npos);
  auto doc = Run({"details", "--json", "--time-zone", "Asia/Tokyo", photos.File("video.mov")});
  ASSERT_EQ(doc.exitCode, 0) << doc.err;
  std::map<std::string, json> isos;
  for (const auto& row : json::parse(doc.out))
    if (row["group"] == "Date Taken") isos[row["property"].get<std::string>()] = row["value_iso"];
  EXPECT_EQ(isos["Date Taken in Trip Time Zone"], "2024-07-14T14:05:00+09:00");
  EXPECT_EQ(isos["Camera Date Taken"], "2024-07-14T07:05:00+02:00");  // a movie's UTC time shown locally
  auto help = Run({"details", "--help"});
  EXPECT_NE(help.out.find("--time-zone ZONE"), std::string::npos);
  EXPECT_NE(Run({"list", "--help"}).out.find("--time-zone ZONE"), std::string::npos);
}

}  // namespace
}  // namespace lx
