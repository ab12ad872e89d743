/*
 * Checks the user_settings readers and writers against a SettingsStore kept in a fresh temporary
 * folder for each test. On an empty store the readers must give the catalogue defaults. Writers
 * must store under the names the tests look up with FindNumber and FindText, and must refuse
 * numbers outside their range while keeping the stored value. The window look must vanish with the
 * workspace key.
 */
#include "storage/user_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "photo/defaults.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace us = user_settings;

class UserSettingsTest : public ::testing::Test {
 protected:
  // root comes first because store is built from its path.
  test::TempDir root{"lx-user-settings"};
  SettingsStore store{root.Path()};
};

TEST_F(UserSettingsTest, ReadersGiveTheCatalogueDefaultsWhenNothingIsStored) {
  EXPECT_TRUE(us::ShowWelcomeScreen(store));
  EXPECT_TRUE(us::ShowToolTips(store));
  EXPECT_FALSE(us::NoUpdateCheck(store));
  EXPECT_EQ(us::IncludeSubFolders(store), kDefaultIncludeSubFolders != 0);
  EXPECT_EQ(us::UseThumbnailCache(store), kDefaultUseThumbnailCache != 0);
  EXPECT_EQ(us::MessageBoxColour(store), kDefaultMessageBoxColor);
  EXPECT_EQ(us::OutlineBoxColour(store), kDefaultOutlineBoxColor);
  EXPECT_EQ(us::ListColour(store, 1), kDefaultRenamedFileColor);
  EXPECT_EQ(us::RenamingMask(store), kStandardMask);
  EXPECT_EQ(us::SelectionMask(store), kDefaultSelectionFilter);
  EXPECT_EQ(us::DatabasePath(store), "Undefined");
  EXPECT_EQ(us::WebSiteUrl(store), "");
  std::uint32_t look = 0;
  EXPECT_FALSE(us::ApplicationLook(store, look));
}

// Each switch writes 0 or 1 under its own name and reads back what it wrote.
TEST_F(UserSettingsTest, SwitchesWriteTheirOwnValue) {
  // An empty get marks a switch that is only written, which the loop detects with if (s.get).
  struct Switch {
    const char* name;
    std::function<int(SettingsStore&, bool)> set;
    std::function<bool(const SettingsStore&)> get;  // empty: written only
  };
  const Switch switches[] = {
      {"ShowWelcomeScreen", us::SetShowWelcomeScreen, us::ShowWelcomeScreen},
      {"ShowToolTips", us::SetShowToolTips, us::ShowToolTips},
      {"NoUpdateCheck", us::SetNoUpdateCheck, us::NoUpdateCheck},
      {"IncludeSubFolders", us::SetIncludeSubFolders, us::IncludeSubFolders},
      {"OutputPaneVisible", us::SetOutputPaneVisible, {}},
      {"ShowRenameOutline", us::SetShowRenameOutline, {}},
  };
  for (const auto& s : switches) {
    // Writing false and then true makes the second write overwrite the first.
    for (const bool on : {false, true}) {
      EXPECT_EQ(s.set(store, on), kRegSuccess) << s.name;
      EXPECT_EQ(store.FindNumber(s.name), on ? 1u : 0u) << s.name;
      if (s.get) {
        EXPECT_EQ(s.get(store), on) << s.name;
      }
    }
  }
}

// Numbers go through the setting's range: a value outside it is refused and the stored one stays.
TEST_F(UserSettingsTest, NumbersOutsideTheirRangeAreRefused) {
  struct Number {
    const char* name;
    std::function<int(SettingsStore&, std::int64_t)> set;
    std::int64_t good;
    std::int64_t bad;
  };
  // Makes one setter per colour slot, where slots 0 to 4 map in order to the five colour names
  // below.
  auto listColour = [](int which) {
    return [which](SettingsStore& s, std::int64_t v) {
      return us::SetListColour(s, which, static_cast<std::uint32_t>(v));
    };
  };
  // Colours accept 0x00FFFFFF but refuse 0x01000000 and 0xFFFFFFFF, so only the low 24 bits may be
  // set. The display type accepts 0 and 1 but refuses -1 and 3, hence its two rows.
  const Number numbers[] = {
      {"LXMsgBkgColour",
       [](SettingsStore& s, std::int64_t v) { return us::SetMessageBoxColour(s, static_cast<std::uint32_t>(v)); },
       0x123456, 0x01000000},
      {"MsgBackgroundColor",
       [](SettingsStore& s, std::int64_t v) { return us::SetOutlineBoxColour(s, static_cast<std::uint32_t>(v)); },
       0x00FFFFFF, 0xFFFFFFFF},
      {"ListedFileColor", listColour(0), 0x0000FF, 0x01000000},
      {"RenamedFileColor", listColour(1), 0x00FF00, 0x01000000},
      {"SelectedTimeColor", listColour(2), 0xFF0000, 0x01000000},
      {"DuplicateRootColor", listColour(3), 0x808080, 0x01000000},
      {"DuplicateColor", listColour(4), 0x010203, 0x01000000},
      {"ThumbNailDisplayType",
       [](SettingsStore& s, std::int64_t v) { return us::SetThumbnailDisplayType(s, static_cast<int>(v)); }, 1, 3},
      {"ThumbNailDisplayType",
       [](SettingsStore& s, std::int64_t v) { return us::SetThumbnailDisplayType(s, static_cast<int>(v)); }, 0, -1},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(n.set(store, n.good), kRegSuccess) << n.name;
    EXPECT_EQ(store.FindNumber(n.name), static_cast<std::uint32_t>(n.good)) << n.name;
    // A refused value returns kRegInvalidParameter, and the next check shows the good value still
    // stored.
    EXPECT_EQ(n.set(store, n.bad), kRegInvalidParameter) << n.name;
    EXPECT_EQ(store.FindNumber(n.name), static_cast<std::uint32_t>(n.good)) << n.name;
  }
  EXPECT_EQ(us::ListColour(store, 4), 0x010203u);
  // A slot past the legend is nobody's colour.
  EXPECT_EQ(us::SetListColour(store, 5, 0), kRegInvalidParameter);
  // A slot outside 0 to 4, above or below, reads back as 0.
  EXPECT_EQ(us::ListColour(store, 5), 0u);
  EXPECT_EQ(us::ListColour(store, -1), 0u);
}

TEST_F(UserSettingsTest, TextsAndTheWindowLookReadWhatIsStoredUnderTheirNames) {
  ASSERT_EQ(us::SetWindowPlacement(store, "1 2 3 4 5"), kRegSuccess);
  EXPECT_EQ(store.FindText("WindowPlacement"), "1 2 3 4 5");
  EXPECT_EQ(us::WindowPlacement(store), "1 2 3 4 5");
  // These are written straight to the store, so each reader is checked against its raw name,
  // LXDbPath for DatabasePath.
  store.SetText("RenamingMask", "%Y");
  store.SetText("SelectionMask", "*.png");
  store.SetText("WebSiteUrl", "https://example.org");
  store.SetText("LXDbPath", "/data/Lorvexandrin.sq3");
  EXPECT_EQ(us::RenamingMask(store), "%Y");
  EXPECT_EQ(us::SelectionMask(store), "*.png");
  EXPECT_EQ(us::WebSiteUrl(store), "https://example.org");
  EXPECT_EQ(us::DatabasePath(store), "/data/Lorvexandrin.sq3");
  us::SetApplicationLook(store, 7);
  std::uint32_t look = 0;
  EXPECT_TRUE(us::ApplicationLook(store, look));
  EXPECT_EQ(look, 7u);
  // The look lives with the window layout, which a start clears.
  ASSERT_TRUE(store.DeleteRegTree(kWorkspaceKey));
  // After the deletion, ApplicationLook reports false again, as on an empty store.
  EXPECT_FALSE(us::ApplicationLook(store, look));
}

}  // namespace
}  // namespace lx
