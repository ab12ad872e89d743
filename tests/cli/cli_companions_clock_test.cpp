// The command line's companion and clock options: --companions choosing what
// moves with a photo, --time-shift and --time-shift-model correcting the date
// taken (a bad shift is a usage error that changes nothing), and the details
// naming where the date taken came from.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

// Each test gets its own photo folder and settings from RenameListWorld. Run passes the fixture's
// env, so settings written by one command are seen by the next in the same test.
class CliCompanionsClock : public ::testing::Test, protected test::RenameListWorld {
 protected:
  void SetUp() override {
    // The JPEG's model is "Slow Cam". The CR2 and the XMP share its stem, so they count as its
    // companions.
    test::WritePhoto(photos.File("IMG_1.JPG"),
                     {.dateTimeOriginal = "2021:06:05 14:03:09", .exif = {{"Exif.Image.Model", "Slow Cam"}}});
    test::WriteFile(photos.File("IMG_1.CR2"), "raw");
    test::WriteFile(photos.File("IMG_1.xmp"), "<x:xmpmeta/>");
  }
  test::CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args, env); }

  std::map<std::string, std::string> env = CliEnv();
};

// Each case is rejected before anything is renamed. "some" is not a companions choice, "1:00" is
// too short for a shift, minute 61 is out of range, and a model is given with no shift.
TEST_F(CliCompanionsClock, BadOptionValuesAreUsageErrorsThatChangeNothing) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"rename", "--companions", "some", photos.Path()},
           {"rename", "--time-shift", "1:00", photos.Path()},
           {"rename", "--time-shift", "00:61:00", photos.Path()},
           {"rename", "--time-shift-model", "Slow Cam", photos.Path()},
       }) {
    auto r = Run(args);
    // Exit code 2 marks a usage error. The first two words are printed to show which case failed.
    EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args[2];
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(PathExists(photos.File("IMG_1.JPG")));
  }
}

TEST_F(CliCompanionsClock, ShiftedGroupRenamedForItsModel) {
  // A shift of -1:01:00:00 takes one day and one hour off 2021-06-05 14:03:09, giving 2021-06-04
  // 13:03:09. The model "slow cam" still matches "Slow Cam", so the model match ignores case.
  auto r = Run({"rename", "--mask", "%Y%m%d-%H%M%S", "--time-shift", "-1:01:00:00", "--time-shift-model", "slow cam",
                photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The CR2 and XMP companions take the JPEG's new stem.
  for (const char* name : {"20210604-130309.JPG", "20210604-130309.CR2", "20210604-130309.xmp"})
    EXPECT_TRUE(PathExists(photos.File(name))) << name << "\n" << r.err;
  EXPECT_NE(r.out.find("04-06-2021 13-03-09"), std::string::npos) << r.out;
  // The two companions are reported with the row.
  EXPECT_NE(r.out.find("(+2 companion files)"), std::string::npos) << r.out;

  // Another model: nothing shifted; companions none: the RAW and the sidecar stay.
  auto other = Run({"rename", "--mask", "%Y%m%d-%H%M%S", "--companions", "none", "--time-shift", "02:00:00",
                    "--time-shift-model", "Fast Cam", "--filter", "*.JPG", photos.Path()});
  ASSERT_EQ(other.exitCode, 0) << other.err;
  // "Fast Cam" matches no photo, so the JPEG is named from its unshifted date.
  EXPECT_TRUE(PathExists(photos.File("20210605-140309.JPG")));
  // With --companions none the CR2 keeps the name the first run gave it.
  EXPECT_TRUE(PathExists(photos.File("20210604-130309.CR2")));
}

TEST_F(CliCompanionsClock, DetailsNameTheDateSourceAndBothTimes) {
  // ExifTimeShift is kept in seconds: -3600 shows below as -01:00:00.
  ASSERT_EQ(Run({"settings", "set", "ExifTimeShift", "-3600"}).exitCode, 0);
  auto get = Run({"settings", "get", "ExifTimeShift"});
  EXPECT_EQ(get.out, "-3600\n");
  auto r = Run({"details", photos.File("IMG_1.JPG")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Date Taken\tDate Source\tExif Date Taken\t"), std::string::npos) << r.out;
  // The camera's own time is shown next to the corrected one, which is one hour earlier.
  EXPECT_NE(r.out.find("Date Taken\tCamera Date Taken\t05-06-2021 14-03-09\t"), std::string::npos);
  EXPECT_NE(r.out.find("Date Taken\tCorrected Date Taken\t05-06-2021 13-03-09\t"), std::string::npos);
  EXPECT_NE(r.out.find("Date Taken\tClock Correction\t-01:00:00\t"), std::string::npos);
  // This photo is written without options; its JSON details name the file date.
  test::WritePhoto(photos.File("plain.jpg"));
  auto json = Run({"details", "--json", photos.File("plain.jpg")});
  EXPECT_NE(json.out.find("\"File Date\""), std::string::npos) << json.out;
}

}  // namespace
}  // namespace lx
