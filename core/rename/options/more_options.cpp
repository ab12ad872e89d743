/*
 * Keeps the extra options as one static table and moves values between that table, the settings
 * dialog's fields and the settings store. CurrentMoreOptions turns each stored value into a field
 * value in table order, and the dialog returns its edited fields in the same order.
 * MoreOptionsRefusal looks only at the time-zone field. ApplyMoreOptions then converts each value,
 * checks it against its setting's allowed range and writes it only when it differs from what is
 * stored. Both walk the table and the values side by side by index and stop at the shorter of the
 * two.
 */
#include "rename/options/more_options.h"

#include <cstdint>

#include "imaging/clock_correction.h"
#include "imaging/trip_time_zone.h"
#include "platform/text.h"
#include "storage/setting_ranges.h"
#include "storage/settings_store.h"

namespace lx {

const std::vector<MoreOption>& MoreOptions() {
  using K = MoreOptionKind;
  // Built once, on the first call. The entry order is the order of the dialog's fields and of
  // every value vector, so inserting an entry shifts the index of every entry after it.
  static const std::vector<MoreOption> options = {
      {"File Date: ",
       setting::kFileDateSource,
       K::Choice,
       {"Creation Time", "Modification Time"},
       "The file time the list shows, and the one a mask uses for a photo without an Exif date."},
      {"Include Sub-Folders",
       setting::kIncludeSubFolders,
       K::Check,
       {},
       "The list shows the photos of the sub-folders too, folder by folder; each is renamed inside its own "
       "folder."},
      {"Companion Files: ",
       setting::kCompanionFiles,
       K::Choice,
       {"None", "Sidecars", "Sidecars and Same-Name Files"},
       "Files that belong to a photo and are renamed, copied and deleted with it: sidecars (the extensions of "
       "CompanionExtensions, Google Takeout, Sony and GoPro files), RAW or video files of the same name, and a "
       "Live Photo's two halves."},
      {"Camera Clock Correction: ",
       setting::kExifTimeShift,
       K::Duration,
       {},
       "Added to the date taken of every photo before it is named, as [-][D:]HH:MM:SS, for a camera whose clock "
       "was wrong."},
      {"Corrected Camera Model: ",
       setting::kExifTimeShiftModel,
       K::Text,
       {},
       "The Exif camera model the clock correction applies to; empty for every photo."},
      {"Time Zone of the Trip: ",
       setting::kNameTimeZone,
       K::Text,
       {},
       "A zone such as Asia/Tokyo or +09:00: videos and photos that recorded their time zone are named in it, "
       "photos without one as the camera wrote them. Empty: every date as it is today."},
      {"Delete to Trash",
       setting::kDeleteToTrash,
       K::Check,
       {},
       "Deleted files go to the Trash, from where the file manager can restore them. Without it they are deleted "
       "for good; files on a camera or phone always are."},
  };
  return options;
}

const char* MoreOptionName(const MoreOption& option) {
  // Both setting key types carry a name, so the generic visitor returns it whichever alternative
  // the option holds.
  return std::visit([](const auto& key) { return key.name; }, option.setting);
}

std::vector<MoreOptionValue> CurrentMoreOptions(const SettingsStore& settings) {
  std::vector<MoreOptionValue> values;
  for (const MoreOption& option : MoreOptions()) {
    MoreOptionValue value;
    // A text key is read as text. Every other option holds a number key, and std::get cannot fail
    // there because the variant has only these two alternatives.
    if (const auto* text = std::get_if<TextSetting>(&option.setting)) {
      value.text = settings.GetText(*text);
    } else {
      const std::uint32_t number = settings.GetNumber(std::get<NumberSetting>(option.setting));
      // A duration is stored as the 32-bit pattern of signed seconds, so a stored 4294967236 is
      // cast back to -60 before it is formatted.
      if (option.kind == MoreOptionKind::Duration)
        value.text = FormatTimeShift(static_cast<std::int32_t>(number));
      else if (option.kind == MoreOptionKind::Check)
        value.number = number != 0 ? 1 : 0;
      else  // a stored index past the choices shows the first one
        value.number = number < option.choices.size() ? static_cast<int>(number) : 0;
    }
    values.push_back(std::move(value));
  }
  return values;
}

namespace {

// The number a field stands for; false when it stands for none.
bool NumberOf(const MoreOption& option, const MoreOptionValue& value, std::uint32_t& number) {
  // Text that ParseTimeShift rejects, or a count outside the signed 32-bit range, yields false. An
  // accepted -60 is stored as the pattern 4294967236.
  if (option.kind == MoreOptionKind::Duration) {
    const auto seconds = ParseTimeShift(value.text);
    if (!seconds || *seconds < INT32_MIN || *seconds > INT32_MAX) return false;
    number = static_cast<std::uint32_t>(static_cast<std::int32_t>(*seconds));
    return true;
  }
  // A negative check or choice is refused before the unsigned cast, which would otherwise turn -1
  // into 4294967295.
  if (value.number < 0) return false;
  number = static_cast<std::uint32_t>(value.number);
  // A check accepts only 0 or 1, and a choice only an index below its count of choices. Any other
  // number kind passes through to the setting's own range check.
  if (option.kind == MoreOptionKind::Check) return number <= 1;
  return option.kind != MoreOptionKind::Choice || number < option.choices.size();
}

// A zone is stored without the blanks around it.
std::string TextOf(const TextSetting& key, const MoreOptionValue& value) {
  // The zone is recognized by its setting name; every other text keeps its surrounding blanks.
  return std::string(key.name) == setting::kNameTimeZone.name ? Trim(value.text) : value.text;
}

}  // namespace

// Only the time-zone entry is checked: its trimmed text goes to ReadTripZone, and the first
// message it reports is returned. No other field is ever refused here.
std::string MoreOptionsRefusal(const std::vector<MoreOptionValue>& values) {
  const std::vector<MoreOption>& options = MoreOptions();
  for (size_t i = 0; i < options.size() && i < values.size(); ++i) {
    const auto* text = std::get_if<TextSetting>(&options[i].setting);
    if (!text || std::string(text->name) != setting::kNameTimeZone.name) continue;
    std::string message;
    ReadTripZone(TextOf(*text, values[i]), message);
    if (!message.empty()) return message;
  }
  return {};
}

// Table entries and values are paired by index, so values must arrive in the order
// CurrentMoreOptions produced them.
void ApplyMoreOptions(SettingsStore& settings, const std::vector<MoreOptionValue>& values) {
  const std::vector<MoreOption>& options = MoreOptions();
  for (size_t i = 0; i < options.size() && i < values.size(); ++i) {
    if (const auto* text = std::get_if<TextSetting>(&options[i].setting)) {
      // The comparison uses the trimmed zone, so a zone that differs only by surrounding blanks
      // writes nothing.
      const std::string shown = TextOf(*text, values[i]);
      // A value its setting refuses (an unknown zone) leaves the stored one as it is.
      if (shown != settings.GetText(*text) && TextAllowed(text->name, shown)) settings.SetText(*text, shown);
      continue;
    }
    // Every non-text entry holds a number key, since the variant has only the two alternatives.
    const NumberSetting key = std::get<NumberSetting>(options[i].setting);
    std::uint32_t number = 0;
    if (!NumberOf(options[i], values[i], number) || !NumberAllowed(key.name, number)) continue;
    // Writing only on change leaves every unchanged setting untouched.
    if (number != settings.GetNumber(key)) settings.SetNumber(key, number);
  }
}

}  // namespace lx
