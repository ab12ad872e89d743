// Dates for the JSON output: ISO 8601 in local time with the zone's offset,
// such as "2024-05-01T10:00:00+02:00", given beside the program's own texts.
#pragma once

#include <cstdint>
#include <string>

#include "photo/rename_file_data.h"
#include "platform/times.h"
#include "table.h"

namespace lx::cli {

// Null when the time cannot be broken down.
TableCell IsoLocalTime(TimeT t);

// A clock reading with the UTC offset (seconds east) it is in.
TableCell IsoWithOffset(const LocalFields& fields, std::int32_t offset);

// A row's date taken in ISO form: its clock reading with the offset it is in
// when known (recorded by the photo, or the trip zone's), else in local time.
TableCell IsoExifDate(const CRenameFileData& row);

// The ISO form of a date text of the program ("dd-mm-yyyy hh-mm-ss", or
// "yyyy-mm-dd hh:mm:ss" as the typed texts keep it); null for any other text.
TableCell IsoFromDateText(const std::string& text);
// A "dd-mm-yyyy hh-mm-ss" text with the offset it is in; null for any other text.
TableCell IsoFromDateText(const std::string& text, std::int32_t offset);

}  // namespace lx::cli
