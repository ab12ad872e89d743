/*
 * Fits a row's date taken to a trip's time zone: the setting's text is looked up once, then each
 * row's fields, instant and offset are rewritten to read as that zone's clock.
 */
#include "imaging/trip_time_zone.h"

#include "imaging/wall_clock.h"

namespace lx {

std::optional<ZoneRules> ReadTripZone(const std::string& text, std::string& message) {
  message.clear();
  if (text.empty()) return std::nullopt;
  auto zone = ZoneRules::Find(text);
  if (!zone) message = UnknownZoneMessage(text);
  return zone;
}

bool ApplyTripZone(const ZoneRules& zone, CRenameFileData& row) {
  if (!row.ExifDateValid || row.ExifSource == ExifDateSource::None) return false;
  // Only the instant and offset are filled here and the fields stay as written, so nothing moved.
  if (!row.ExifOffset) {
    // A reading of unknown zone: the trip's clock, so its instant is the zone's.
    const TimeT instant = zone.InstantOf(row.ExifFields);
    row.ExifDate = instant;
    row.ExifOffset = static_cast<std::int32_t>(WallSeconds(row.ExifFields) - instant);
    return false;
  }
  const TimeT instant = WallSeconds(row.ExifFields) - *row.ExifOffset;
  const std::int32_t offset = zone.OffsetAt(instant);
  auto fields = UtcFields(instant + offset);
  if (!fields || fields->year < 1 || fields->year > 9999) return false;
  // Example: 12:00 at +3600 is 11:00 UTC; a zone at +7200 then reads 13:00, and moved is true.
  const bool moved = offset != *row.ExifOffset;
  row.ExifFields = WithWeekday(*fields);
  row.ExifDate = instant;
  row.ExifOffset = offset;
  return moved;
}

}  // namespace lx
