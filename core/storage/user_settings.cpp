/*
 * Typed getters and setters for the user's preferences, each forwarding to one SettingsStore
 * entry. Every numeric setter goes through SetChecked, which tests the value with NumberAllowed; a
 * refused value returns kRegInvalidParameter without writing, and otherwise the store's own result
 * comes back, with flags written as 1 or 0. Text settings and the application look go to the store
 * without checking, and the look is kept as a separate DWORD under the workspace key rather than
 * as a named setting. List colours are chosen by index through a fixed table of keys.
 */
#include "storage/user_settings.h"

#include "storage/setting_keys.h"
#include "storage/setting_ranges.h"
#include "storage/settings_store.h"

namespace lx::user_settings {

namespace {

// Every number written here passes the range table first, as a value typed at
// the command line does.
int SetChecked(SettingsStore& settings, NumberSetting key, std::uint32_t value) {
  // A refused value never reaches the store.
  if (!NumberAllowed(key.name, value)) return kRegInvalidParameter;
  return settings.SetNumber(key, value);
}

int SetFlag(SettingsStore& settings, NumberSetting key, bool on) { return SetChecked(settings, key, on ? 1 : 0); }

constexpr NumberSetting kListColours[kListColourCount] = {setting::kListedFileColor, setting::kRenamedFileColor,
                                                          setting::kSelectedTimeColor, setting::kDuplicateRootColor,
                                                          setting::kDuplicateColor};

}  // namespace

// Only exactly 1 counts as shown here, while the other flag getters treat any nonzero value as on.
bool ShowWelcomeScreen(const SettingsStore& settings) { return settings.GetNumber(setting::kShowWelcomeScreen) == 1; }
int SetShowWelcomeScreen(SettingsStore& settings, bool show) {
  return SetFlag(settings, setting::kShowWelcomeScreen, show);
}

bool ShowToolTips(const SettingsStore& settings) { return settings.GetNumber(setting::kShowToolTips) != 0; }
int SetShowToolTips(SettingsStore& settings, bool show) { return SetFlag(settings, setting::kShowToolTips, show); }

int SetOutputPaneVisible(SettingsStore& settings, bool shown) {
  return SetFlag(settings, setting::kOutputPaneVisible, shown);
}

std::string WindowPlacement(const SettingsStore& settings) { return settings.GetText(setting::kWindowPlacement); }
int SetWindowPlacement(SettingsStore& settings, const std::string& placement) {
  return settings.SetText(setting::kWindowPlacement, placement);
}

std::string DatabasePath(const SettingsStore& settings) { return settings.GetText(setting::kLXDbPath); }

namespace {
constexpr const char* kApplicationLook = "ApplicationLook";
}  // namespace

bool ApplicationLook(const SettingsStore& settings, std::uint32_t& look) {
  // The bool reports whether the read returned kRegSuccess; the value itself arrives through look.
  return settings.ReadRegDword(look, kWorkspaceKey, kApplicationLook) == kRegSuccess;
}
void SetApplicationLook(SettingsStore& settings, std::uint32_t look) {
  // Written without the range check, and the store's status is not returned.
  settings.WriteRegDword(kWorkspaceKey, kApplicationLook, look);
}

std::string WebSiteUrl(const SettingsStore& settings) { return settings.GetText(setting::kWebSiteUrl); }

bool NoUpdateCheck(const SettingsStore& settings) { return settings.GetNumber(setting::kNoUpdateCheck) != 0; }
int SetNoUpdateCheck(SettingsStore& settings, bool noCheck) {
  return SetFlag(settings, setting::kNoUpdateCheck, noCheck);
}

std::uint32_t MessageBoxColour(const SettingsStore& settings) { return settings.GetNumber(setting::kLXMsgBkgColour); }
int SetMessageBoxColour(SettingsStore& settings, std::uint32_t colorRef) {
  return SetChecked(settings, setting::kLXMsgBkgColour, colorRef);
}

std::uint32_t OutlineBoxColour(const SettingsStore& settings) {
  return settings.GetNumber(setting::kMsgBackgroundColor);
}
int SetOutlineBoxColour(SettingsStore& settings, std::uint32_t colorRef) {
  return SetChecked(settings, setting::kMsgBackgroundColor, colorRef);
}

int SetShowRenameOutline(SettingsStore& settings, bool show) {
  return SetFlag(settings, setting::kShowRenameOutline, show);
}

std::string RenamingMask(const SettingsStore& settings) { return settings.GetText(setting::kRenamingMask); }
std::string SelectionMask(const SettingsStore& settings) { return settings.GetText(setting::kSelectionMask); }

bool UseThumbnailCache(const SettingsStore& settings) { return settings.GetNumber(setting::kUseThumbnailCache) != 0; }
int SetThumbnailDisplayType(SettingsStore& settings, int mode) {
  // Rejected before the cast, because -1 would become 4294967295 and reach the range check as a
  // huge value.
  if (mode < 0) return kRegInvalidParameter;
  return SetChecked(settings, setting::kThumbNailDisplayType, static_cast<std::uint32_t>(mode));
}

bool IncludeSubFolders(const SettingsStore& settings) { return settings.GetNumber(setting::kIncludeSubFolders) != 0; }
int SetIncludeSubFolders(SettingsStore& settings, bool include) {
  return SetFlag(settings, setting::kIncludeSubFolders, include);
}

std::uint32_t ListColour(const SettingsStore& settings, int which) {
  // An out-of-range index reads as colour 0 without touching the table.
  if (which < 0 || which >= kListColourCount) return 0;
  return settings.GetNumber(kListColours[which]);
}

int SetListColour(SettingsStore& settings, int which, std::uint32_t colorRef) {
  // A bad index is refused with the same code as a value the range table rejects.
  if (which < 0 || which >= kListColourCount) return kRegInvalidParameter;
  return SetChecked(settings, kListColours[which], colorRef);
}

}  // namespace lx::user_settings
