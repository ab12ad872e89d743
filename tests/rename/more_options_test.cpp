// The settings dialog's added options: what the fields open with, and which
// of the values handed back are stored.
#include "rename/options/more_options.h"

#include <gtest/gtest.h>

#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

class MoreOptionsTest : public ::testing::Test {
 protected:
  size_t Index(const char* name) const {
    for (size_t i = 0; i < MoreOptions().size(); ++i)
      if (std::string(MoreOptionName(MoreOptions()[i])) == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  test::TempDir config{"lx-more-options"};
  SettingsStore store{config.Path()};
};

TEST_F(MoreOptionsTest, FieldsOpenWithTheStoredValuesAndWriteOnlyWhatChanged) {
  store.SetNumber(setting::kExifTimeShift, static_cast<std::uint32_t>(-3600));
  store.SetNumber(setting::kCompanionFiles, 2);
  std::vector<MoreOptionValue> values = CurrentMoreOptions(store);
  ASSERT_EQ(values.size(), MoreOptions().size());
  EXPECT_EQ(values[Index("ExifTimeShift")].text, "-01:00:00");
  EXPECT_EQ(values[Index("CompanionFiles")].number, 2);
  EXPECT_EQ(values[Index("DeleteToTrash")].number, 1);
  EXPECT_EQ(values[Index("ExifTimeShiftModel")].text, "");

  // Handing back what was shown stores nothing new: defaults stay unwritten.
  ApplyMoreOptions(store, values);
  EXPECT_FALSE(store.FindNumber(setting::kDeleteToTrash));
  EXPECT_FALSE(store.FindNumber(setting::kFileDateSource));

  values[Index("FileDateSource")].number = 1;
  values[Index("DeleteToTrash")].number = 0;
  values[Index("ExifTimeShift")].text = "-1:02:00:00";
  values[Index("ExifTimeShiftModel")].text = "EOS R5";
  ApplyMoreOptions(store, values);
  EXPECT_EQ(store.FindNumber(setting::kFileDateSource), 1u);
  EXPECT_EQ(store.FindNumber(setting::kDeleteToTrash), 0u);
  EXPECT_EQ(static_cast<std::int32_t>(store.GetNumber(setting::kExifTimeShift)), -(26 * 3600));
  EXPECT_EQ(store.FindText(setting::kExifTimeShiftModel), "EOS R5");
}

TEST_F(MoreOptionsTest, AValueThatStandsForNoSettingLeavesTheStoredOne) {
  struct Case {
    const char* name;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {"ExifTimeShift", 0, "1:2"},             // half typed
      {"ExifTimeShift", 0, "30000:00:00:00"},  // past a 32-bit number of seconds
      {"CompanionFiles", 3, ""},               // past the choices
      {"CompanionFiles", -1, ""},              // nothing chosen
      {"IncludeSubFolders", 2, ""},            // a check is 0 or 1
  };
  store.SetNumber(setting::kExifTimeShift, 60);
  store.SetNumber(setting::kCompanionFiles, 1);
  store.SetNumber(setting::kIncludeSubFolders, 1);
  for (const Case& c : cases) {
    std::vector<MoreOptionValue> values = CurrentMoreOptions(store);
    const std::uint32_t before = store.GetNumber(c.name);
    values[Index(c.name)] = {c.number, c.text};
    ApplyMoreOptions(store, values);
    EXPECT_EQ(store.GetNumber(c.name), before) << c.name << " " << c.number << " " << c.text;
  }
}

// An unknown zone is refused with its reason and never stored; a known one is
// stored without the blanks typed around it.
TEST_F(MoreOptionsTest, AnUnknownTimeZoneIsRefusedAndAKnownOneStoredTrimmed) {
  store.SetText(setting::kNameTimeZone, "Europe/Paris");
  std::vector<MoreOptionValue> values = CurrentMoreOptions(store);
  values[Index("NameTimeZone")].text = "Mars/Olympus";
  EXPECT_NE(MoreOptionsRefusal(values), "");
  ApplyMoreOptions(store, values);
  EXPECT_EQ(store.GetText(setting::kNameTimeZone), "Europe/Paris");

  values[Index("NameTimeZone")].text = " Asia/Tokyo ";
  EXPECT_EQ(MoreOptionsRefusal(values), "");
  ApplyMoreOptions(store, values);
  EXPECT_EQ(store.GetText(setting::kNameTimeZone), "Asia/Tokyo");
}

}  // namespace
}  // namespace lx
