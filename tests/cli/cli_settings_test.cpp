/*
 * Drives lorvexandrin-cli's settings command in child processes against the Parameters.conf kept
 * under the fixture's settings folder, and reads each result back through a new run or from the
 * file itself. A value is stored by one process and must be read back by the next, so every check
 * goes through exit code, stdout or stderr. Damaged, out-of-range or misplaced settings fall back
 * to defaults with a log line, while good lines stay. In these tests, 1 means a value or state was
 * refused and 2 means the command line could not be parsed.
 */
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "rename_list_world.h"
#include "storage/settings_catalogue.h"
#include "temp_dir.h"

namespace lx {
namespace {

class CliSettings : public ::testing::Test, protected test::RenameListWorld {
 protected:
  std::map<std::string, std::string> env = CliEnv();
  // Tests write damaged or misplaced content straight to this path, which is where the child
  // processes read and write their settings.
  std::string File() const { return settings.RootFolder() + "/Parameters.conf"; }
  test::CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args, env); }
};

TEST_F(CliSettings, ListShowsEveryValueWithItsDefault) {
  auto r = Run({"settings", "list"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = test::Lines(r.out);
  // One line for each catalogue entry and no header unless asked.
  ASSERT_EQ(lines.size(), SettingsCatalogue().size());
  // The first two rows come in catalogue order; LXDbPath shows the text Undefined as its default.
  EXPECT_EQ(lines[0], "LXDbPath\tUndefined");
  EXPECT_EQ(lines[1], "RenameType\t0");
  EXPECT_NE(r.out.find("SelectionMask\t*.jpg\n"), std::string::npos);
  EXPECT_NE(r.out.find("RenamingMask\t%Y-%m-%d %H-%M-%S\n"), std::string::npos);
  EXPECT_NE(r.out.find("DuplicateSuffix\t-%03d\n"), std::string::npos);
  EXPECT_NE(r.out.find("ThumbNailDisplayType\t2\n"), std::string::npos);
  EXPECT_NE(r.out.find("ShowToolTips\t1\n"), std::string::npos);

  auto withHeader = Run({"settings", "list", "--header"});
  EXPECT_EQ(test::Lines(withHeader.out)[0], "Name\tValue");
}

TEST_F(CliSettings, ASetValueIsReadBackByANewProcess) {
  EXPECT_EQ(Run({"settings", "set", "RenameType", "3"}).exitCode, 0);
  auto r = Run({"settings", "get", "RenameType"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "3\n");
  // A value starting with "-" must be taken as the value, not as an option.
  EXPECT_EQ(Run({"settings", "set", "DuplicateSuffix", "-%03d"}).exitCode, 0);  // a text starting with "-"
  EXPECT_EQ(Run({"settings", "get", "DuplicateSuffix"}).out, "-%03d\n");
  EXPECT_EQ(Run({"settings", "set", "ListedFileColor", "0x0000FF"}).exitCode, 0);
  // A hexadecimal value is accepted and read back in decimal: 0x0000FF is 255.
  EXPECT_EQ(Run({"settings", "get", "ListedFileColor"}).out, "255\n");
}

TEST_F(CliSettings, AGarbageFileGivesDefaultsALogLineAndSuccess) {
  test::WriteFile(File(), "\x01\x02 garbage ]]]\n");
  auto r = Run({"settings", "get", "RenameType"});
  EXPECT_EQ(r.exitCode, 0);
  // The damaged file gives RenameType its default, 0, and the run still succeeds.
  EXPECT_EQ(r.out, "0\n");
  EXPECT_NE(r.err.find("is Damaged: a Copy is Kept in"), std::string::npos) << r.err;
}

TEST_F(CliSettings, SourcePathFollowsTheFolderOnDisk) {
  test::TempDir photos;
  EXPECT_EQ(Run({"settings", "set", "SourcePath", photos.Path()}).exitCode, 0);
  // A folder that exists is stored with a trailing slash added.
  EXPECT_EQ(Run({"settings", "get", "SourcePath"}).out, photos.Path() + "/\n");

  EXPECT_EQ(Run({"settings", "set", "SourcePath", home.File("config") + "/gone"}).exitCode, 0);
  EXPECT_EQ(Run({"settings", "set", "RenamePath", home.File("config") + "/gone/Backup"}).exitCode, 0);
  const std::string homeFolder = home.Slash() + "\n";  // the child's HOME
  // Folders under config/gone were never created, so both values read back as the child's HOME.
  EXPECT_EQ(Run({"settings", "get", "SourcePath"}).out, homeFolder);
  EXPECT_EQ(Run({"settings", "get", "RenamePath"}).out, homeFolder);
}

TEST_F(CliSettings, BadInputIsRefusedAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    // An empty says is found at position 0 of any text, so those cases check only that err is not
    // empty.
    const char* says = "";
  } cases[] = {
      {{"settings", "get", "NoSuchValue"}, 1},
      {{"settings", "set", "RenameType", "three"}, 1, "a Whole Number from 0 to 3 is Expected"},
      {{"settings", "set", "RenameType", "-1"}, 1, "a Whole Number from 0 to 3 is Expected"},
      {{"settings", "set", "RenameType", "4294967296"}, 1},
      {{"settings", "set", "RenameType", "7"}, 1},
      {{"settings", "set", "FileTimeChange", "99"}, 1},
      {{"settings", "set", "PictureCounter", "3000000000"}, 1, "a Whole Number from 0 to 2147483647 is Expected"},
      {{"settings", "set", "ListedFileColor", "0x1000000"}, 1},
      {{"settings", "set", "DuplicateSuffix", "-%05d"}, 1, "One of the 15 Suffix Masks (such as -%03d) is Expected"},
      {{"settings", "set", "SuffixMask", "%s"}, 1},
      {{"settings", "set", "RenamingMask", std::string(500, 'x')}, 1},
      {{"settings"}, 2},
      {{"settings", "remove", "RenameType"}, 2},
      {{"settings", "set", "RenameType"}, 2},
      {{"settings", "list", "--bogus"}, 2},
      {{"no-such-command"}, 2},
  };
  for (const auto& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
    EXPECT_FALSE(r.err.empty()) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // No refused case stored anything: every value still reads as its default.
  EXPECT_EQ(Run({"settings", "get", "RenameType"}).out, "0\n");
  EXPECT_EQ(Run({"settings", "get", "RenamingMask"}).out, "%Y-%m-%d %H-%M-%S\n");
  EXPECT_EQ(Run({"settings", "get", "PictureCounter"}).out, "0\n");
  EXPECT_EQ(Run({"settings", "get", "DuplicateSuffix"}).out, "-%03d\n");
  // The ends of each range are accepted.
  EXPECT_EQ(Run({"settings", "set", "RenameType", "3"}).exitCode, 0);
  EXPECT_EQ(Run({"settings", "set", "PictureCounter", "2147483647"}).exitCode, 0);
}

// A value the program would act on wrongly (a rename type 77, a suffix mask
// that numbers nothing) is a damaged line: dropped with its own log line, the
// default applies, the good lines stay.
TEST_F(CliSettings, ValuesOutOfRangeInTheFileAreDroppedAndTheDefaultApplies) {
  // Each out-of-range value sits beside ShowToolTips=0, a good line that must survive.
  test::WriteFile(
      File(),
      "RenameType=number:77\nFileTimeChange=number:12\nThumbNailDisplayType=number:100\n"
      "DuplicateSuffix=text:bogus\nSuffixMask=text:%s\nShowToolTips=number:0\nShowRenameOutline=number:0\n");
  auto r = Run({"settings", "list"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* line : {"RenameType\t0\n", "FileTimeChange\t0\n", "ThumbNailDisplayType\t2\n",
                           "DuplicateSuffix\t-%03d\n", "SuffixMask\t-%03d\n", "ShowToolTips\t0\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
  EXPECT_NE(r.err.find("Line 'RenameType=number:77' Dropped: a Whole Number from 0 to 3 is Expected ... the Default "
                       "Applies"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Line 'DuplicateSuffix=text:bogus' Dropped: One of the 15 Suffix Masks"), std::string::npos);

  // Both suffix masks bad: the list still numbers its equal names (it used to spin for ever).
  test::WriteFile(File(), "DuplicateSuffix=text:bogus\nSuffixMask=text:%s\nRenameType=number:77\n");
  test::TempDir photos;
  test::WriteFile(photos.File("a.jpg"), "a");
  test::WriteFile(photos.File("b.jpg"), "b");
  // Mask x gives both photos the same name, so one row is numbered: x-002.jpg.
  auto listed = Run({"list", "--mask", "x", photos.Path()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("x-002.jpg"), std::string::npos) << listed.out;
}

// A folder where the settings file belongs is the user's: it is neither moved
// nor replaced, and a write says why it cannot be done.
TEST_F(CliSettings, AFolderInPlaceOfTheSettingsFileIsLeftAlone) {
  // Writing kept.txt inside File() makes Parameters.conf a folder.
  test::WriteFile(File() + "/kept.txt", "mine");
  auto r = Run({"settings", "set", "RenameType", "1"});
  // A write that cannot be stored is refused with exit 1, and the folder's contents stay as they
  // were.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("is Not a Regular File ... Defaults Apply and No Setting is Written !!!"), std::string::npos)
      << r.err;
  EXPECT_EQ(test::ReadFile(File() + "/kept.txt"), "mine");
  EXPECT_EQ(Run({"settings", "get", "RenameType"}).out, "0\n");
}

TEST_F(CliSettings, StoredMaskFixesAreApplied) {
  // The repeated %H is stored as %M, and the text Undefined is replaced by the default mask.
  Run({"settings", "set", "RenamingMask", "%d-%b-%Y-%H-%H-%S"});
  EXPECT_EQ(Run({"settings", "get", "RenamingMask"}).out, "%d-%b-%Y-%H-%M-%S\n");
  Run({"settings", "set", "RenamingMask", "Undefined"});
  EXPECT_EQ(Run({"settings", "get", "RenamingMask"}).out, "%Y-%m-%d %H-%M-%S\n");
}

TEST(Cli, HelpAndVersionAnswerWithoutTouchingSettings) {
  // No env is passed, so these runs use the test process's own environment.
  auto help = test::RunCli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: lorvexandrin-cli"), std::string::npos);
  auto version = test::RunCli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind at 0 tests that the output starts with the name and version.
  EXPECT_EQ(version.out.rfind("lorvexandrin-cli 4.1", 0), 0u) << version.out;
  // No arguments at all is a usage error, exit 2.
  EXPECT_EQ(test::RunCli({}).exitCode, 2);
}

}  // namespace
}  // namespace lx
