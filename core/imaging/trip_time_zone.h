// The time zone of a trip ("NameTimeZone"): with it, every date taken is shown
// and used in names as a clock of that zone would read it. A video's UTC time
// and a photo's time recorded with its offset are turned into the zone; a
// camera's reading of unknown zone stays as written and is taken to be the
// zone's. Without a zone nothing changes.
#pragma once

#include <optional>
#include <string>

#include "photo/rename_file_data.h"
#include "platform/zone_rules.h"

namespace lx {

// The zone the setting names: nullopt and no message for an empty text;
// nullopt and the message for a zone that does not exist.
std::optional<ZoneRules> ReadTripZone(const std::string& text, std::string& message);

// Moves the row's date taken (fields, instant and offset) into the zone. The
// clock correction, when any, was applied before. True when the fields changed.
bool ApplyTripZone(const ZoneRules& zone, CRenameFileData& row);

}  // namespace lx
