// lorvexandrin-cli list: the table, the log on standard error, the options.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::Lines;
using test::RunCli;

// The two IMG files share a date taken, so a date mask gives them the same name. scan.jpg has no
// Exif date and x.jpg is not a photo. notes.txt is outside the default *.jpg filter, and
// sub/inner.jpg lies in a subfolder, so neither is listed: four rows.
class ListCli : public ::testing::Test, protected test::RenameListWorld {
 protected:
  void SetUp() override {
    AddPhoto("IMG_1.JPG", "2021:06:05 14:03:09");
    AddPhoto("IMG_2.JPG", "2021:06:05 14:03:09");
    test::WritePhoto(photos.File("scan.jpg"));
    test::WriteFile(photos.File("x.jpg"), "not a photo");
    test::WriteFile(photos.File("notes.txt"), "x");
    test::WritePhoto(photos.File("sub/inner.jpg"));
  }
};

TEST_F(ListCli, PrintsOneRowPerMatchingFileAndLogsTheRead) {
  // --save stores the mask, the suffix and the duplicate choice. With -%02d the first duplicate
  // gets -01, and --no-suffix-original leaves the first name as it is.
  auto r =
      RunCli({"list", "--mask", "%Y%m%d_%H%M%S", "--suffix", "-%02d", "--no-suffix-original", "--save", photos.Path()},
             CliEnv());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 4u) << r.out;
  // The columns are current name, new name, file date, Exif date and comments. The file date
  // changes from run to run, so the expected row takes it from the row itself.
  EXPECT_EQ(rows[0], "IMG_1.JPG\t20210605_140309.JPG\t" + Split(rows[0], '\t')[2] +
                         "\t05-06-2021 14-03-09\tDuplicate Root File Name");
  EXPECT_EQ(Split(rows[1], '\t')[1], "20210605_140309-01.JPG");
  EXPECT_EQ(Split(rows[1], '\t')[4], "Duplicate File Name");
  EXPECT_EQ(Split(rows[2], '\t')[0], "scan.jpg");
  EXPECT_EQ(Split(rows[2], '\t')[3], "Exif Date Not Available");
  EXPECT_EQ(Split(rows[3], '\t')[0], "x.jpg");

  auto log = Lines(r.err);
  ASSERT_GE(log.size(), 3u);
  // The first log line names the folder with its trailing slash and the default selection filter.
  EXPECT_NE(log.front().find(": Reading Directory '" + photos.Slash() + "' with Selection Mask '*.jpg' ..."),
            std::string::npos);
  EXPECT_NE(r.err.find(": 1 Duplicate File Name found for File 20210605_140309.JPG "), std::string::npos);
  EXPECT_NE(log.back().find(": 4 Files Found in "), std::string::npos) << log.back();

  const SettingsStore& store = settings;
  EXPECT_EQ(store.GetText("RenamingMask"), "%Y%m%d_%H%M%S");
  EXPECT_EQ(store.GetText("DuplicateSuffix"), "-%02d");
  // --no-suffix-original is stored as DuplicateFiles 0.
  EXPECT_EQ(store.GetNumber("DuplicateFiles"), 0u);
  EXPECT_EQ(store.GetText("SourcePath"), photos.Slash());
}

TEST_F(ListCli, FilterIsStoredAndSortHeaderAndAnswersApply) {
  // Case-sensitive *.JPG leaves out scan.jpg and x.jpg, so there are three files plus the header
  // line. current:desc sorts notes.txt first and IMG_1.JPG last. %K takes the --keyword answer and
  // %KI takes the --text answer.
  auto r = RunCli({"list", "--filter", "*.txt;*.JPG", "--case-sensitive", "--mask", "%K_%KI", "--keyword", "Sea",
                   "--text", "Trip", "--sort", "current:desc", "--header", "--save", photos.Path()},
                  CliEnv());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 4u) << r.out;
  EXPECT_EQ(rows[0], "Current File Name\tRenamed File Name\tFile Date & Time\tExif Date & Time\tComments");
  EXPECT_EQ(Split(rows[1], '\t')[0], "notes.txt");
  EXPECT_EQ(Split(rows[1], '\t')[1], "Sea_Trip.txt");
  EXPECT_EQ(Split(rows[3], '\t')[0], "IMG_1.JPG");
  EXPECT_EQ(settings.GetText("SelectionMask"), "*.txt;*.JPG");

  // The stored filter and mask apply when no option is given.
  auto again = RunCli({"list", "--text", "Trip", "--keyword", "Sea", photos.Path()}, CliEnv());
  // Case-sensitivity is not stored: *.JPG matches every JPEG again.
  EXPECT_EQ(Lines(again.out).size(), 5u) << again.out;
}

TEST_F(ListCli, DatabaseKeywordsComeFromTheKeywordTable) {
  // %K1 and %KA1 read the first entry of the keyword table; %K999 has no entry and becomes
  // "Undefined".
  auto r = RunCli({"list", "--mask", "%K1_%KA1_%K999_%F", photos.Path()}, CliEnv());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Split(Lines(r.out)[0], '\t')[1], "Quorin Lorvexandrin_Quorin LX_Undefined_IMG_1.JPG");
}

// Exit code 1 marks a refused value or a failed run, and 2 marks a bad command line. Either way
// standard output stays empty.
TEST_F(ListCli, RefusedInputChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // The "missing" folder is reported by name; "copy" is not a list type and "size" is not a sort
  // key.
  const std::vector<Case> cases = {
      {{"list", "--mask", "abc%L", photos.Path()},
       1,
       "Unfinished Left File Mask Found: %L ... Unable to Apply Renaming Mask !!!"},
      {{"list", "--suffix", "-%05d", photos.Path()}, 1, "Invalid Suffix Mask !!! Please Contact Quorin ..."},
      {{"list", home.File("missing")}, 1, "missing"},
      {{"list", "--type", "copy", photos.Path()}, 2, "--type"},
      {{"list", "--sort", "size", photos.Path()}, 2, "--sort"},
      {{"list"}, 2, "DIR"},
  };
  for (const auto& c : cases) {
    auto r = RunCli(c.args, CliEnv());
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.args[1];
  }
  const SettingsStore& store = settings;
  // No refused command stores its mask or suffix.
  EXPECT_FALSE(store.FindText("RenamingMask").has_value());
  EXPECT_FALSE(store.FindText("DuplicateSuffix").has_value());

  // A question without an answer stops the command.
  auto unanswered = RunCli({"list", "--mask", "%K", photos.Path()}, CliEnv());
  EXPECT_EQ(unanswered.exitCode, 1);
  EXPECT_NE(unanswered.err.find("--keyword"), std::string::npos) << unanswered.err;
  EXPECT_EQ(unanswered.out, "");
}

}  // namespace
}  // namespace lx
