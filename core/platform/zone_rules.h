// Time-zone rules from the zone database (through ICU, never tables of our
// own): a zone named by its IANA name ("Asia/Tokyo") or by a fixed offset
// ("+09:00"), the offset it has at an instant, and the instant a wall-clock
// reading names in it. A found zone is immutable and may be shared by threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/times.h"

namespace lx {

class ZoneRules {
 public:
  // The zone a text names; nullopt for an empty text or a zone that does not exist.
  static std::optional<ZoneRules> Find(const std::string& text);

  // The text the zone was found by.
  const std::string& Name() const { return name_; }

  // The zone's offset from UTC at the instant, in seconds east.
  std::int32_t OffsetAt(TimeT utc) const;

  // The instant a wall-clock reading names in the zone. A reading in the hour
  // skipped by a daylight-saving change counts by the offset before it, one
  // that happens twice as its first occurrence.
  TimeT InstantOf(const LocalFields& wall) const;

 private:
  struct Rules;
  std::string name_;
  std::shared_ptr<const Rules> rules_;
};

// The message for a zone that ZoneRules::Find does not know.
std::string UnknownZoneMessage(const std::string& text);

// A UTC offset as ISO 8601 writes it: "+09:00", "-03:30", "+00:00".
std::string FormatUtcOffset(std::int32_t seconds);

// "+HH:MM", "+HHMM" or "+HH" (or with "-"), and "Z": the offsets photos and
// movies record with their dates; up to 18 hours either way. nullopt otherwise.
std::optional<std::int32_t> ParseUtcOffset(std::string_view text);

// The seconds of a wall-clock reading counted as if it were UTC (calendar arithmetic).
TimeT WallSeconds(const LocalFields& wall);

}  // namespace lx
