// The names of the stored values as typed constants: a number is read and
// written as a number, a text as a text, and a misspelt name does not compile.
// The catalogue (settings_catalogue.cpp) gives each its default and meaning.
#pragma once

namespace lx {

// Wrapping the name in its own type lets the settings functions take number settings and text
// settings as different argument types.
struct NumberSetting {
  const char* name;
};
// A text setting. Its name is a separate type from NumberSetting's even though both hold only a
// name.
struct TextSetting {
  const char* name;
};

namespace setting {
// CheckDatabasePath reads the database path from here, asks for a folder while it is unset, and
// writes the chosen path back.
inline constexpr TextSetting kLXDbPath{"LXDbPath"};
inline constexpr NumberSetting kRenameType{"RenameType"};
// The last counter used for a name, read and written by GetPictureCounter and SetPictureCounter.
inline constexpr NumberSetting kPictureCounter{"PictureCounter"};
inline constexpr TextSetting kSourcePath{"SourcePath"};
inline constexpr TextSetting kRenamePath{"RenamePath"};
// TextAllowed accepts only a text that DuplicateSuffixIndex finds among the suffix masks.
inline constexpr TextSetting kSuffixMask{"SuffixMask"};
inline constexpr NumberSetting kShowRenameOutline{"ShowRenameOutline"};
inline constexpr NumberSetting kDeleteToTrash{"DeleteToTrash"};
inline constexpr TextSetting kSelectionMask{"SelectionMask"};
inline constexpr TextSetting kRenamingMask{"RenamingMask"};
// Checked the same way as kSuffixMask: it must be one of the suffix masks.
inline constexpr TextSetting kDuplicateSuffix{"DuplicateSuffix"};
inline constexpr NumberSetting kDuplicateFiles{"DuplicateFiles"};
inline constexpr NumberSetting kFilePathDisplayType{"FilePathDisplayType"};
inline constexpr NumberSetting kThumbNailDisplayType{"ThumbNailDisplayType"};
inline constexpr NumberSetting kUseThumbnailCache{"UseThumbnailCache"};
inline constexpr NumberSetting kFileTimeChange{"FileTimeChange"};
inline constexpr NumberSetting kListedFileColor{"ListedFileColor"};
inline constexpr NumberSetting kRenamedFileColor{"RenamedFileColor"};
inline constexpr NumberSetting kSelectedTimeColor{"SelectedTimeColor"};
inline constexpr NumberSetting kDuplicateRootColor{"DuplicateRootColor"};
inline constexpr NumberSetting kDuplicateColor{"DuplicateColor"};
inline constexpr NumberSetting kShowWelcomeScreen{"ShowWelcomeScreen"};
inline constexpr NumberSetting kShowToolTips{"ShowToolTips"};
inline constexpr NumberSetting kOutputPaneVisible{"OutputPaneVisible"};
inline constexpr TextSetting kWindowPlacement{"WindowPlacement"};
inline constexpr NumberSetting kLXMsgBkgColour{"LXMsgBkgColour"};
inline constexpr NumberSetting kMsgBackgroundColor{"MsgBackgroundColor"};
inline constexpr NumberSetting kNoUpdateCheck{"NoUpdateCheck"};
inline constexpr NumberSetting kCurrentVersion{"CurrentVersion"};
inline constexpr NumberSetting kLastCheckTime{"LastCheckTime"};
inline constexpr NumberSetting kLastGetVideoDataTime{"LastGetVideoDataTime"};
inline constexpr TextSetting kLXDataFilePath{"LXDataFilePath"};
inline constexpr TextSetting kWebSiteUrl{"WebSiteUrl"};
inline constexpr TextSetting kUpdateCheckUrl{"UpdateCheckUrl"};
inline constexpr TextSetting kSmtpServer{"SmtpServer"};
inline constexpr NumberSetting kSmtpPort{"SmtpPort"};
inline constexpr NumberSetting kSmtpSecurity{"SmtpSecurity"};
inline constexpr TextSetting kFeedbackMailbox{"FeedbackMailbox"};
inline constexpr NumberSetting kSmtpVerifyPeer{"SmtpVerifyPeer"};
inline constexpr NumberSetting kFileDateSource{"FileDateSource"};
inline constexpr NumberSetting kIncludeSubFolders{"IncludeSubFolders"};
inline constexpr NumberSetting kSubFolderMaxDepth{"SubFolderMaxDepth"};
inline constexpr NumberSetting kCompanionFiles{"CompanionFiles"};
inline constexpr TextSetting kCompanionExtensions{"CompanionExtensions"};
// SettingIsSigned names only this setting, so its expected value is worded as a signed whole
// number.
inline constexpr NumberSetting kExifTimeShift{"ExifTimeShift"};  // signed, kept as its 32-bit pattern
inline constexpr TextSetting kExifTimeShiftModel{"ExifTimeShiftModel"};
// TextAllowed accepts it empty or as a zone that ZoneRules::Find knows.
inline constexpr TextSetting kNameTimeZone{"NameTimeZone"};
}  // namespace setting

}  // namespace lx
