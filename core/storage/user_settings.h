// Named readers and writers of the values the desktop program keeps between
// runs, so that the windows and dialogs never spell a setting's name. Each
// reader gives the catalogue's default when nothing is stored; each writer
// goes through the setting's range and stores nothing outside it.
#pragma once

#include <cstdint>
#include <string>

namespace lx {
class SettingsStore;
}

namespace lx::user_settings {

// Start-up and the main window.
bool ShowWelcomeScreen(const SettingsStore& settings);  // only a stored 1 (the default) shows it
int SetShowWelcomeScreen(SettingsStore& settings, bool show);
bool ShowToolTips(const SettingsStore& settings);
int SetShowToolTips(SettingsStore& settings, bool show);
int SetOutputPaneVisible(SettingsStore& settings, bool shown);
std::string WindowPlacement(const SettingsStore& settings);
int SetWindowPlacement(SettingsStore& settings, const std::string& placement);
std::string DatabasePath(const SettingsStore& settings);
// The look of the window, kept with the window layout (which a start clears):
// false when none is stored.
bool ApplicationLook(const SettingsStore& settings, std::uint32_t& look);
void SetApplicationLook(SettingsStore& settings, std::uint32_t look);

// The online services.
std::string WebSiteUrl(const SettingsStore& settings);
bool NoUpdateCheck(const SettingsStore& settings);
int SetNoUpdateCheck(SettingsStore& settings, bool noCheck);

// The rich-text message box and the rename outline box (colours as 0x00BBGGRR).
std::uint32_t MessageBoxColour(const SettingsStore& settings);
int SetMessageBoxColour(SettingsStore& settings, std::uint32_t colorRef);
std::uint32_t OutlineBoxColour(const SettingsStore& settings);
int SetOutlineBoxColour(SettingsStore& settings, std::uint32_t colorRef);
int SetShowRenameOutline(SettingsStore& settings, bool show);

// The rename view.
std::string RenamingMask(const SettingsStore& settings);
std::string SelectionMask(const SettingsStore& settings);
bool UseThumbnailCache(const SettingsStore& settings);
int SetThumbnailDisplayType(SettingsStore& settings, int mode);
bool IncludeSubFolders(const SettingsStore& settings);
int SetIncludeSubFolders(SettingsStore& settings, bool include);

// The five list colours in legend order: listed, renamed, selected time,
// duplicate root, duplicate. A slot outside 0..4 reads 0 and writes nothing.
inline constexpr int kListColourCount = 5;
std::uint32_t ListColour(const SettingsStore& settings, int which);
int SetListColour(SettingsStore& settings, int which, std::uint32_t colorRef);

}  // namespace lx::user_settings
