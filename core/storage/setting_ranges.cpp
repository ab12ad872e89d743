/*
 * Answers validation questions about settings. SettingRange gives a number setting's catalogue
 * range, except when that range is the full kAnyNumber span. NumberAllowed checks a value against
 * the range, TextAllowed checks the time-zone and suffix settings, and ExpectedValueText words
 * what each setting accepts.
 */
#include "storage/setting_ranges.h"

#include "photo/defaults.h"
#include "photo/suffix_masks.h"
#include "platform/text.h"
#include "platform/zone_rules.h"
#include "storage/setting_keys.h"

namespace lx {

std::optional<NumberRange> SettingRange(const std::string& name) {
  const SettingDefinition* def = FindSetting(name);
  if (!def || def->type != SettingType::Number) return std::nullopt;
  // The full span counts as having no range, so NumberAllowed accepts any value and
  // ExpectedValueText falls back to kAnyNumber.
  if (def->range.min == kAnyNumber.min && def->range.max == kAnyNumber.max) return std::nullopt;
  return def->range;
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
  // Text settings other than the time zone and the two suffix settings always pass.
  return !IsSuffixSetting(name) || DuplicateSuffixIndex(text) >= 0;
}

std::string ExpectedValueText(const std::string& name) {
  if (IsSuffixSetting(name)) return StrFormat("One of the 15 Suffix Masks (such as %s)", kDefaultSuffixMask);
  if (name == setting::kNameTimeZone.name)
    return "a Time Zone Name (such as Asia/Tokyo), an Offset (such as +09:00) or Nothing";
  // Tested before the range, so the signed setting is described by its signed span and not by an
  // unsigned range.
  if (SettingIsSigned(name)) return "a Whole Number from -2147483648 to 2147483647";
  const NumberRange range = SettingRange(name).value_or(kAnyNumber);
  return StrFormat("a Whole Number from %u to %u", range.min, range.max);
}

}  // namespace lx
