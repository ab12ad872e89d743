// The "Date Taken" group of the details grid: where the date taken of a
// photo comes from, the camera's reading and, when a clock correction
// applies to the photo, the corrected time the names use.
#pragma once

#include <string>

#include "imaging/clock_correction.h"
#include "imaging/property_grid.h"

namespace lx {

// The group's title and row names.
inline constexpr const char* kDateTakenGroup = "Date Taken";
inline constexpr const char* kDateSourceRow = "Date Source";
inline constexpr const char* kCameraDateRow = "Camera Date Taken";
inline constexpr const char* kCorrectedDateRow = "Corrected Date Taken";
inline constexpr const char* kClockCorrectionRow = "Clock Correction";

// The words for the source: "Exif Date Taken" ... "Video Creation Time", or
// "File Date" for a file without a date taken.
std::string DateSourceText(ExifDateSource source);

// Reads the photo's date taken and appends the group to the grid.
void AddDateTakenGroup(PropertyGrid& grid, const std::string& path, const ClockCorrection& correction);

}  // namespace lx
