// Tables of lorvexandrin-cli: names with control characters stay one escaped
// record in the TAB output, and --json gives one document with the documented
// keys for every command that prints a table.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using nlohmann::json;
using test::Lines;

// Fixture whose folder holds one dated photo and three undated ones. Two of these have names with
// a newline, a TAB, a backslash and byte 0x01, which would break the TAB table unless they are
// escaped.
class CliTables : public ::testing::Test, protected test::RenameListWorld {
 protected:
  void SetUp() override {
    AddPhoto("a.jpg", "2021:06:05 14:03:09");
    // Written without a date taken, so the JSON for this row has a null exif_date_iso.
    test::WritePhoto(photos.File("b\nc.jpg"));
    test::WritePhoto(photos.File("d\te\\f\x01.jpg"));
    test::WritePhoto(photos.File("z.jpg"));
  }
  test::CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args, env); }
  json RunJson(const std::vector<std::string>& args) {
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);  // throws (and fails the test) on anything but one JSON document
  }

  std::map<std::string, std::string> env = CliEnv();
};

TEST_F(CliTables, ControlCharactersAreEscapedSoEachRowIsOneLine) {
  auto r = Run({"list", "--mask", "%F", photos.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto rows = Lines(r.out);
  // Four rows and no header: a.jpg, then the newline name, the TAB name and z.jpg, in that order.
  ASSERT_EQ(rows.size(), 4u) << r.out;
  // The raw newline is written as the two characters backslash and n, so the name stays on one
  // line.
  EXPECT_EQ(Split(rows[1], '\t')[0], "b\\nc.jpg");
  EXPECT_EQ(Split(rows[2], '\t')[0], "d\\te\\\\f\\x01.jpg");
  EXPECT_EQ(Split(rows[2], '\t')[1], "d\\te\\\\f\\x01.jpg");
  // Every row splits into exactly five fields, because the raw TAB inside the name was escaped and
  // no longer acts as a separator.
  for (const auto& row : rows) EXPECT_EQ(Split(row, '\t').size(), 5u) << row;

  // The indices of the escaped list name the same rows for --select.
  auto renamed = Run({"rename", "--mask", "renamed", "--select", "2", photos.Path()});
  ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
  EXPECT_TRUE(PathExists(photos.File("renamed-003.jpg")));  // the third of four rows with that name
  EXPECT_FALSE(PathExists(photos.File("d\te\\f\x01.jpg")));
  EXPECT_TRUE(PathExists(photos.File("b\nc.jpg")));
}

TEST_F(CliTables, LargeListGivesEveryRowOnceInOrderWithOneHeader) {
  // Past a thousand rows the records are written a slice at a time, sorted or not.
  test::TempDir many{"lx-cli-tables-many"};
  // 2001 is more than a thousand, so the output goes through the slice-at-a-time path.
  constexpr int kCount = 2001;
  for (int i = 0; i < kCount; ++i) {
    const std::string name = StrFormat("P%04d.jpg", i);
    // The later files are byte copies of the first. Only their names differ, so they are ordered
    // by name alone.
    if (i == 0)
      test::WritePhoto(many.File(name));
    else
      std::filesystem::copy_file(many.File("P0000.jpg"), many.File(name));
  }
  for (const bool descending : {false, true}) {
    std::vector<std::string> args = {"list", "--header", "--mask", "%F"};
    if (descending) args.insert(args.end(), {"--sort", "current:desc"});
    args.push_back(many.Path());
    auto r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto rows = Lines(r.out);
    // One more row than files, for the single header.
    ASSERT_EQ(rows.size(), kCount + 1u);
    EXPECT_EQ(Split(rows[0], '\t')[0], "Current File Name");
    for (int i = 0; i < kCount; ++i) {
      // With descending order, row i is expected to hold P(2000 - i). For example, i = 0 expects
      // P2000.jpg.
      const int expected = descending ? kCount - 1 - i : i;
      // ASSERT stops at the first out-of-place row, and the streamed i tells which row it was.
      ASSERT_EQ(Split(rows[static_cast<size_t>(i) + 1], '\t')[0], StrFormat("P%04d.jpg", expected)) << i;
    }
  }
}

TEST_F(CliTables, JsonCarriesNamesAsTheyAreWithIsoDates) {
  // %Y%m%d_%F prefixes the date taken to the file name, so a.jpg becomes 20210605_a.jpg.
  json rows = RunJson({"list", "--json", "--mask", "%Y%m%d_%F", photos.Path()});
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 4u);
  // All twelve keys must be present on each row, including the rows whose dates are missing.
  const std::vector<std::string> keys = {"index",         "current_name", "new_name", "file_date",
                                         "exif_date",     "comments",     "path",     "file_date_iso",
                                         "exif_date_iso", "counter",      "renamed",  "error"};
  for (const auto& row : rows)
    for (const auto& key : keys) EXPECT_TRUE(row.contains(key)) << key;
  EXPECT_EQ(rows[0]["current_name"], "a.jpg");
  EXPECT_EQ(rows[0]["new_name"], "20210605_a.jpg");
  EXPECT_EQ(rows[0]["exif_date"], "05-06-2021 14-03-09");
  EXPECT_EQ(rows[0]["exif_date_iso"], "2021-06-05T14:03:09+02:00");  // TZ is Europe/Paris in the tests
  EXPECT_EQ(rows[0]["renamed"], false);
  EXPECT_TRUE(rows[1]["exif_date_iso"].is_null());
  // JSON keeps the raw newline in the name; only the TAB output escapes it.
  EXPECT_EQ(rows[1]["current_name"], "b\nc.jpg");
  EXPECT_EQ(rows[2]["path"], photos.File("d\te\\f\x01.jpg"));
  EXPECT_EQ(rows[3]["index"], 3);
  const std::string fileIso = rows[3]["file_date_iso"];
  EXPECT_EQ(fileIso.size(), 25u) << fileIso;  // yyyy-mm-ddThh:mm:ss+hh:mm

  // rename --json: the rows after the run, the renamed ones marked, with their counter.
  json after = RunJson({"rename", "--json", "--mask", "P%C3", "--select", "0,3", photos.Path()});
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0]["current_name"], "P001.jpg");
  EXPECT_EQ(after[0]["renamed"], true);
  EXPECT_EQ(after[0]["counter"], 1);
  EXPECT_EQ(after[1]["renamed"], false);
}

TEST_F(CliTables, EveryTableCommandGivesOneDocumentWithItsKeys) {
  test::TempDir devices{"lx-cli-tables-devices"};
  test::WritePhoto(devices.File("Camera/DCIM/IMG_1.JPG"));
  // Device listing reads this folder, so the devices command has a Camera entry to report.
  env["LX_FAKE_DEVICES"] = devices.Path();
  // A stored keyword and a stored text give keywords list and texts list at least one row each, as
  // the check that rows are not empty requires.
  ASSERT_EQ(Run({"keywords", "add", "Sea", "S"}).exitCode, 0);
  ASSERT_EQ(Run({"texts", "add", "Trip"}).exitCode, 0);

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> keys;
  } cases[] = {
      {{"details", photos.File("a.jpg")}, {"group", "property", "value", "description", "value_iso"}},
      {{"attributes", photos.File("a.jpg")}, {"group", "property", "value", "description", "value_iso"}},
      {{"settings", "list"}, {"name", "value"}},
      {{"keywords", "list"}, {"keyword_id", "keyword", "abbreviation"}},
      {{"texts", "list"}, {"text_id", "text", "date", "date_iso"}},
      {{"masks", "list"}, {"mask_id", "mask", "description"}},
      {{"devices"}, {"friendly_name", "device_id"}},
      {{"mask", "%Y-%m"}, {"spec_id", "spec_mask", "spec_type", "spec_sub_type", "additional_data", "spec_error"}},
      {{"catalogue"}, {"scope", "format", "description", "sample"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    json rows = RunJson(args);
    ASSERT_TRUE(rows.is_array()) << args[0];
    ASSERT_FALSE(rows.empty()) << args[0];
    for (const auto& row : rows) {
      // The key count must match before each key is looked up, so a row with an extra key fails as
      // well.
      ASSERT_EQ(row.size(), c.keys.size()) << args[0] << row.dump();
      for (const auto& key : c.keys) EXPECT_TRUE(row.contains(key)) << args[0] << " " << key;
    }
  }

  // Typed values: numbers are numbers, the date of a typed text has its ISO form.
  json settings = RunJson({"settings", "list", "--json"});
  // settings[1] is RenameType, and its value must come out as the JSON number 0, not the string
  // "0".
  EXPECT_EQ(settings[1]["name"], "RenameType");
  EXPECT_EQ(settings[1]["value"], 0);
  json texts = RunJson({"texts", "list", "--json"});
  EXPECT_EQ(texts[0]["text"], "Trip");
  EXPECT_TRUE(texts[0]["date_iso"].is_string()) << texts.dump();
  json keywords = RunJson({"keywords", "list", "--json"});
  EXPECT_TRUE(keywords[0]["keyword_id"].is_number());
  // Named devices_ because devices already names the temporary folder above.
  json devices_ = RunJson({"devices", "--json"});
  EXPECT_EQ(devices_[0]["friendly_name"], "Camera");
}

}  // namespace
}  // namespace lx
