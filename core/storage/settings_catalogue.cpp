/*
 * Builds the program's one table of setting definitions on first use and answers lookups against
 * it. Each row pairs a name with its type, whether it has a default, a number or text default, a
 * meaning and an allowed range. FindSetting hands out pointers into that static table, and those
 * pointers stay valid until the program exits. DefaultText and DefaultTextValue turn a row's
 * default into text, expanding "$HOME" to the user's home folder.
 */
#include "storage/settings_catalogue.h"

#include "photo/defaults.h"
#include "platform/paths.h"
#include "storage/picture_counter.h"
#include "storage/setting_keys.h"

namespace lx {

namespace {
// N and T only shorten the type column of the rows below.
constexpr SettingType N = SettingType::Number;
constexpr SettingType T = SettingType::Text;
// The rows below read the ranges as including both ends: kUpTo3 lets through exactly the four
// rename types 0, 1, 2 and 3, and kFlag the two values 0 and 1.
constexpr NumberRange kFlag{0, 1};
constexpr NumberRange kUpTo2{0, 2};
constexpr NumberRange kUpTo3{0, 3};
// The top byte must stay zero, so 0x00FFFFFF (white) is taken and 0x01000000 is refused.
constexpr NumberRange kColours{0, 0x00FFFFFF};  // 0x00BBGGRR
// Capped at kMaxPictureCounter so that a stored counter is never one that %C could not count on
// from.
constexpr NumberRange kCounter{0, kMaxPictureCounter};
// Every 16-bit port, with 0 included because the SMTP row gives 0 its own meaning.
constexpr NumberRange kPort{0, 65535};
// Its 0 is the "no limit" value of SubFolderMaxDepth, so it has to stay inside the range.
constexpr NumberRange kDepth{0, kMaxSubFolderDepth};
}  // namespace

const std::vector<SettingDefinition>& SettingsCatalogue() {
  // The static is built once, on the first call, and the language makes that initialisation
  // thread-safe. A Text row always carries kAnyNumber, since ranges apply only to numbers. A
  // Number row with kAnyNumber takes any 32-bit pattern: the clock correction's signed default is
  // kept as its unsigned pattern, so a shift of -3600 would be stored as 4294963696.
  static const std::vector<SettingDefinition> catalogue = {
      {setting::kLXDbPath.name, T, true, 0, kUndefinedText, "full path of the database file Lorvexandrin.sq3",
       kAnyNumber},
      {setting::kRenameType.name, N, true, 0, nullptr,
       "0 Simple Rename, 1 Backup Rename, 2 Target Rename, 3 Target Rename with Source Delete", kUpTo3},
      {setting::kPictureCounter.name, N, true, 0, nullptr, "last picture counter value used by %C", kCounter},
      {setting::kSourcePath.name, T, true, 0, "$HOME", "folder listed in the rename view, with a trailing /",
       kAnyNumber},
      {setting::kRenamePath.name, T, true, 0, "$HOME", "base folder for backup and target renames", kAnyNumber},
      {setting::kSuffixMask.name, T, true, 0, kDefaultSuffixMask, "duplicate-name suffix under its older name",
       kAnyNumber},
      {setting::kShowRenameOutline.name, N, true, 1, nullptr, "1 show the outline of rename operations, 0 do not",
       kFlag},
      {setting::kDeleteToTrash.name, N, true, 1, nullptr,
       "1 deleted files go to the Trash, 0 they are deleted for good", kAnyNumber},
      {setting::kSelectionMask.name, T, true, 0, kDefaultSelectionFilter,
       "files selection filter, ;-separated patterns", kAnyNumber},
      {setting::kRenamingMask.name, T, true, 0, kStandardMask, "current renaming mask", kAnyNumber},
      {setting::kDuplicateSuffix.name, T, true, 0, kDefaultSuffixMask, "suffix mask for duplicate names", kAnyNumber},
      {setting::kDuplicateFiles.name, N, true, 1, nullptr,
       "1 add the suffix also to the original, 0 to duplicate names only", kFlag},
      {setting::kFilePathDisplayType.name, N, true, 0, nullptr, "0 file name only, 1 complete file path", kFlag},
      {setting::kThumbNailDisplayType.name, N, true, 2, nullptr,
       "0 no thumbnail, 1 raw thumbnail, 2 high resolution thumbnail", kUpTo2},
      {setting::kUseThumbnailCache.name, N, true, kDefaultUseThumbnailCache, nullptr,
       "1 high resolution thumbnails are read from and kept in the shared thumbnail cache, 0 they are not", kFlag},
      {setting::kFileTimeChange.name, N, true, 0, nullptr,
       "0 unchanged, 1 creation time, 2 modification time, 3 all file times", kUpTo3},
      {setting::kListedFileColor.name, N, true, kDefaultListedFileColor, nullptr,
       "text colour of listed files (0x00BBGGRR)", kColours},
      {setting::kRenamedFileColor.name, N, true, kDefaultRenamedFileColor, nullptr,
       "text colour of renamed files (0x00BBGGRR)", kColours},
      {setting::kSelectedTimeColor.name, N, true, kDefaultSelectedTimeColor, nullptr,
       "colour of the selected time (0x00BBGGRR)", kColours},
      {setting::kDuplicateRootColor.name, N, true, kDefaultDuplicateRootColor, nullptr,
       "colour of the first file of a duplicate group (0x00BBGGRR)", kColours},
      {setting::kDuplicateColor.name, N, true, kDefaultDuplicateColor, nullptr,
       "colour of the other duplicates (0x00BBGGRR)", kColours},
      {setting::kShowWelcomeScreen.name, N, true, 1, nullptr, "show the welcome dialog at start", kAnyNumber},
      {setting::kShowToolTips.name, N, true, 1, nullptr, "show information tooltips", kAnyNumber},
      {setting::kOutputPaneVisible.name, N, false, 0, nullptr, "1 when the output pane was last shown", kAnyNumber},
      {setting::kWindowPlacement.name, T, false, 0, nullptr, "main window placement", kAnyNumber},
      {setting::kLXMsgBkgColour.name, N, true, kDefaultMessageBoxColor, nullptr,
       "background of the rich-text message box", kColours},
      {setting::kMsgBackgroundColor.name, N, true, kDefaultOutlineBoxColor, nullptr,
       "background of the rename outline box", kColours},
      {setting::kNoUpdateCheck.name, N, true, 0, nullptr, "1 = no automatic update check", kAnyNumber},
      {setting::kCurrentVersion.name, N, false, 0, nullptr, "version marker of the program that last ran", kAnyNumber},
      {setting::kLastCheckTime.name, N, true, 0, nullptr, "time of the last update check, seconds since 1970 UTC",
       kAnyNumber},
      {setting::kLastGetVideoDataTime.name, N, true, 0, nullptr, "time the help-video data file was last fetched",
       kAnyNumber},
      {setting::kLXDataFilePath.name, T, false, 0, nullptr, "folder of the help-video data and cache files",
       kAnyNumber},
      // Endpoints of the online services: empty until configured.
      {setting::kWebSiteUrl.name, T, true, 0, "", "web site; product, donation and help-video paths are appended to it",
       kAnyNumber},
      {setting::kUpdateCheckUrl.name, T, true, 0, "", "URL of the version file", kAnyNumber},
      {setting::kSmtpServer.name, T, true, 0, "", "SMTP server of the feedback mail", kAnyNumber},
      {setting::kSmtpPort.name, N, true, 465, nullptr, "SMTP port; 0 for the mail service's port", kPort},
      {setting::kSmtpSecurity.name, N, true, 2, nullptr, "0 none, 1 STARTTLS, 2 SSL/TLS from the start", kUpTo2},
      {setting::kFeedbackMailbox.name, T, true, 0, "", "mailbox that receives feedback and help-video requests",
       kAnyNumber},
      {setting::kSmtpVerifyPeer.name, N, true, 1, nullptr, "1 verify the SMTP server's certificate and host name",
       kAnyNumber},
      {setting::kFileDateSource.name, N, true, 0, nullptr,
       "file date of the list: 0 creation time (else modification time), 1 modification time", kAnyNumber},
      {setting::kIncludeSubFolders.name, N, true, kDefaultIncludeSubFolders, nullptr,
       "1 list the files of the sub-folders too (symbolic links to folders are not followed), 0 the folder alone",
       kFlag},
      {setting::kSubFolderMaxDepth.name, N, true, kDefaultSubFolderMaxDepth, nullptr,
       "with IncludeSubFolders: the deepest sub-folder level listed (1 its own sub-folders), 0 no limit", kDepth},
      {setting::kCompanionFiles.name, N, true, kDefaultCompanionFiles, nullptr,
       "files renamed with their photo: 0 none, 1 sidecars (CompanionExtensions, Takeout, Sony and GoPro), 2 sidecars, "
       "same-name photos and videos, and Live Photo halves",
       kUpTo2},
      {setting::kCompanionExtensions.name, T, true, 0, kDefaultCompanionExtensions,
       "extensions of sidecar files renamed with their photo (NAME.ext or NAME.EXT.ext), separated by ';'", kAnyNumber},
      {setting::kExifTimeShift.name, N, true, static_cast<std::uint32_t>(kDefaultExifTimeShift), nullptr,
       "camera clock correction: seconds added to the date taken (negative: earlier)", kAnyNumber},
      {setting::kExifTimeShiftModel.name, T, true, 0, kDefaultExifTimeShiftModel,
       "Exif camera model the clock correction applies to; empty: every photo", kAnyNumber},
      {setting::kNameTimeZone.name, T, true, 0, kDefaultNameTimeZone,
       "time zone of a trip (such as Asia/Tokyo or +09:00): videos and photos with a recorded offset are named in "
       "it; empty: none",
       kAnyNumber},
  };
  // The same vector is returned on every call, so references and pointers into it can be kept.
  return catalogue;
}

// A linear scan that returns the first row whose name matches exactly. Case matters, so
// "renametype" does not find RenameType.
const SettingDefinition* FindSetting(const std::string& name) {
  for (const auto& def : SettingsCatalogue())
    if (name == def.name) return &def;
  // An unknown name gives nullptr: GetText then falls back to "" and GetNumber to 0.
  return nullptr;
}

// Only text defaults come out of here. Every Number row has a null textDefault and so yields "".
std::string DefaultTextValue(const SettingDefinition& def) {
  // Rows without a default, such as WindowPlacement, give "", the same as a null text.
  if (!def.hasDefault || !def.textDefault) return {};
  std::string text = def.textDefault;
  // Only the whole text "$HOME" is replaced; a default such as "$HOME/x" would come out as
  // written.
  if (text == "$HOME") return HomeFolder();
  return text;
}

// Used where every row is shown, whatever its type.
std::string DefaultText(const SettingDefinition& def) {
  // A row without a default prints as "" rather than "0", so CurrentVersion, whose stored default
  // field is 0, shows nothing.
  if (!def.hasDefault) return {};
  // Numbers come out in unsigned decimal: the SMTP port gives "465", a colour appears in decimal
  // rather than 0x00BBGGRR form, and a negative clock correction appears as a large number.
  if (def.type == SettingType::Number) return std::to_string(def.numberDefault);
  return DefaultTextValue(def);
}

}  // namespace lx
