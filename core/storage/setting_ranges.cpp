#include "storage/setting_ranges.h"

#include <utility>
#include <vector>

#include "photo/defaults.h"
#include "photo/suffix_masks.h"
#include "platform/text.h"
#include "platform/zone_rules.h"
#include "storage/picture_counter.h"
#include "storage/setting_keys.h"

namespace lx {

namespace {
constexpr std::uint32_t kMaxColor = 0x00FFFFFF;  // 0x00BBGGRR
}  // namespace

std::optional<NumberRange> SettingRange(const std::string& name) {
  static const std::vector<std::pair<NumberSetting, NumberRange>> ranges = {
      {setting::kRenameType, {0, 3}},
      {setting::kPictureCounter, {0, kMaxPictureCounter}},
      {setting::kShowRenameOutline, {0, 1}},
      {setting::kDuplicateFiles, {0, 1}},
      {setting::kFilePathDisplayType, {0, 1}},
      {setting::kThumbNailDisplayType, {0, 2}},
      {setting::kUseThumbnailCache, {0, 1}},
      {setting::kFileTimeChange, {0, 3}},
      {setting::kCompanionFiles, {0, 2}},
      {setting::kListedFileColor, {0, kMaxColor}},
      {setting::kRenamedFileColor, {0, kMaxColor}},
      {setting::kSelectedTimeColor, {0, kMaxColor}},
      {setting::kDuplicateRootColor, {0, kMaxColor}},
      {setting::kDuplicateColor, {0, kMaxColor}},
      {setting::kLXMsgBkgColour, {0, kMaxColor}},
      {setting::kMsgBackgroundColor, {0, kMaxColor}},
      {setting::kSmtpPort, {0, 65535}},
      {setting::kSmtpSecurity, {0, 2}},
      {setting::kIncludeSubFolders, {0, 1}},
      {setting::kSubFolderMaxDepth, {0, kMaxSubFolderDepth}},
  };
  for (const auto& [key, range] : ranges)
    if (name == key.name) return range;
  return std::nullopt;
}

bool SettingIsSigned(const std::string& name) { return name == setting::kExifTimeShift.name; }

namespace {
bool IsSuffixSetting(const std::string& name) {
  return name == setting::kDuplicateSuffix.name || name == setting::kSuffixMask.name;
}
}  // namespace

bool NumberAllowed(const std::string& name, std::uint32_t value) {
  const auto range = SettingRange(name);
  return !range || (value >= range->min && value <= range->max);
}

bool TextAllowed(const std::string& name, const std::string& text) {
  if (name == setting::kNameTimeZone.name) return text.empty() || ZoneRules::Find(text).has_value();
  return !IsSuffixSetting(name) || DuplicateSuffixIndex(text) >= 0;
}

std::string ExpectedValueText(const std::string& name) {
  if (IsSuffixSetting(name)) return StrFormat("One of the 15 Suffix Masks (such as %s)", kDefaultSuffixMask);
  if (name == setting::kNameTimeZone.name)
    return "a Time Zone Name (such as Asia/Tokyo), an Offset (such as +09:00) or Nothing";
  if (SettingIsSigned(name)) return "a Whole Number from -2147483648 to 2147483647";
  const NumberRange range = SettingRange(name).value_or(NumberRange{0, 0xFFFFFFFFu});
  return StrFormat("a Whole Number from %u to %u", range.min, range.max);
}

}  // namespace lx
