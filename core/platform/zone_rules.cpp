/*
 * ICU time zones are wrapped behind ZoneRules. Find turns a zone name or offset text into an ICU
 * zone held in a shared, immutable Rules, so copies of a ZoneRules share one zone. OffsetAt and
 * InstantOf convert between the program's UTC seconds and ICU's milliseconds. The offset helpers
 * parse and print the ISO 8601 forms, and Find also uses them to name fixed-offset zones.
 */
#include "platform/zone_rules.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include "platform/text.h"

namespace lx {

struct ZoneRules::Rules {
  std::unique_ptr<icu::TimeZone> zone;
};

namespace {

constexpr double kMsPerSecond = 1000.0;

// Reads two ASCII digits starting at at. It returns false, leaving value untouched, when either
// digit is missing or not a digit.
bool TwoDigits(std::string_view text, size_t at, int& value) {
  if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
    return false;
  value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return true;
}

}  // namespace

std::optional<std::int32_t> ParseUtcOffset(std::string_view text) {
  if (text == "Z") return 0;
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  int hours = 0, minutes = 0;
  if (!TwoDigits(text, 1, hours)) return std::nullopt;
  // Three lengths are accepted: 6 with a colon ("+09:00"), 5 ("+0930") and 3 ("+09"). For example,
  // "-0330" gives -(3*60+30)*60 = -12600.
  if (text.size() == 6 && text[3] == ':') {
    if (!TwoDigits(text, 4, minutes)) return std::nullopt;
  } else if (text.size() == 5) {
    if (!TwoDigits(text, 3, minutes)) return std::nullopt;
  } else if (text.size() != 3) {
    return std::nullopt;
  }
  // The limit is 18 hours either way: "+18:00" passes, while "+18:01" and "+19" do not.
  if (hours > 18 || minutes > 59 || (hours == 18 && minutes > 0)) return std::nullopt;
  const std::int32_t seconds = (hours * 60 + minutes) * 60;
  return text[0] == '-' ? -seconds : seconds;
}

std::string FormatUtcOffset(std::int32_t seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  // Minutes come from the absolute value, and leftover seconds are dropped. For example, -12600
  // gives "-03:30", and 0 gives "+00:00".
  const std::int32_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
  return StrFormat("%c%02d:%02d", sign, static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
}

TimeT WallSeconds(const LocalFields& wall) {
  std::tm tm = TmOfFields(wall);
  // With tm_isdst 0 and timegm the fields count as UTC, so the machine's own zone never enters.
  tm.tm_isdst = 0;
  return static_cast<TimeT>(::timegm(&tm));
}

std::string UnknownZoneMessage(const std::string& text) {
  return StrFormat("Unknown Time Zone '%s' !!! Give a Zone Name such as Asia/Tokyo or an Offset such as +09:00 ...",
                   text.c_str());
}

std::optional<ZoneRules> ZoneRules::Find(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::unique_ptr<icu::TimeZone> zone;
  if (auto offset = ParseUtcOffset(text)) {
    // A fixed offset has no rules to look up: the zone database's "GMT+hh:mm" form.
    zone.reset(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(text == "Z" ? std::string("GMT") : "GMT" + FormatUtcOffset(*offset))));
  } else {
    // Only the database's own zone names: no "GMT+9" custom IDs, no "Etc/Unknown".
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString canonical;
    UBool systemId = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(id, canonical, systemId, status);
    // The text is rejected when the lookup fails, when it is not a system zone ID, or when it
    // resolves to the unknown zone.
    if (U_FAILURE(status) || !systemId || canonical == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
    zone.reset(icu::TimeZone::createTimeZone(id));
  }
  // An ID the database does not know gives the "Etc/Unknown" zone, not an error.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
  ZoneRules rules;
  rules.name_ = text;
  auto shared = std::make_shared<Rules>();
  shared->zone = std::move(zone);
  rules.rules_ = std::move(shared);
  return rules;
}

std::int32_t ZoneRules::OffsetAt(TimeT utc) const {
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0, dst = 0;
  // With local false, the date is taken as UTC. Raw and daylight offsets are summed in
  // milliseconds and divided down to seconds, and a failed lookup reports offset 0.
  rules_->zone->getOffset(static_cast<UDate>(utc) * kMsPerSecond, false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

TimeT ZoneRules::InstantOf(const LocalFields& wall) const {
  const TimeT local = WallSeconds(wall);
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0, dst = 0;
  const UDate date = static_cast<UDate>(local) * kMsPerSecond;
  // A BasicTimeZone settles skipped and repeated wall times with the FORMER options; any other
  // zone falls back to getOffset with the date taken as local.
  if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(rules_->zone.get()))
    basic->getOffsetFromLocal(date, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
  else
    rules_->zone->getOffset(date, true, raw, dst, status);
  if (U_FAILURE(status)) return local;
  // For example, 09:00 in a +09:00 zone gives the local seconds minus 32400. On failure, the wall
  // time is returned as if it were UTC.
  return local - (raw + dst) / 1000;
}

}  // namespace lx
