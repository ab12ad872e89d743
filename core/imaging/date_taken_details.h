// The "Date Taken" group of the details grid: where the date taken of a
// photo comes from, the camera's reading, the UTC offset the file recorded
// with it, and the times the names use after a clock correction and in the
// trip's time zone, when those apply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/clock_correction.h"
#include "imaging/property_grid.h"
#include "platform/zone_rules.h"

namespace lx {

// The group's title and row names.
inline constexpr const char* kDateTakenGroup = "Date Taken";
inline constexpr const char* kDateSourceRow = "Date Source";
inline constexpr const char* kCameraDateRow = "Camera Date Taken";
inline constexpr const char* kCorrectedDateRow = "Corrected Date Taken";
inline constexpr const char* kClockCorrectionRow = "Clock Correction";
inline constexpr const char* kTimeZoneOffsetRow = "Time Zone Offset";
inline constexpr const char* kTripZoneRow = "Trip Time Zone";
inline constexpr const char* kTripDateRow = "Date Taken in Trip Time Zone";

// The words for the source: "Exif Date Taken" ... "Video Creation Time", or
// "File Date" for a file without a date taken.
std::string DateSourceText(ExifDateSource source);

// The UTC offsets (seconds east) of the group's dates, where the file or the
// trip zone tells them: the camera's (and corrected) date, the trip's date.
struct DateTakenOffsets {
  std::optional<std::int32_t> camera;
  std::optional<std::int32_t> trip;
};

// Reads the photo's date taken and appends the group to the grid.
DateTakenOffsets AddDateTakenGroup(PropertyGrid& grid, const std::string& path, const ClockCorrection& correction,
                                   const std::optional<ZoneRules>& tripZone = std::nullopt);

}  // namespace lx
