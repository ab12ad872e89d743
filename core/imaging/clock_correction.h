// Camera clock correction: a camera whose clock was set wrong (a forgotten
// time zone, a new battery) gets a fixed number of seconds added to its date
// taken, for every photo or only for one camera model. The shift moves the
// clock reading itself, so names, texts and file times all follow it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/exif_access.h"
#include "photo/rename_file_data.h"
#include "platform/times.h"

namespace lx {

struct ClockCorrection {
  std::int64_t seconds = 0;  // added to the date taken; negative: earlier
  std::string model;         // Exif camera model it applies to; empty: every photo
  bool Active() const { return seconds != 0; }
};

// "[-][D:]HH:MM:SS" in seconds (minutes and seconds below 60, hours below 24
// when days are given); nullopt for anything else.
std::optional<std::int64_t> ParseTimeShift(const std::string& text);

// The shift as "[-][D:]HH:MM:SS" (days only when there are any).
std::string FormatTimeShift(std::int64_t seconds);

// The Exif camera model of an opened photo without trailing blanks; empty when it has none.
std::string CameraModelOf(const OpenedPhoto& photo);

// True when the correction is to be applied to a photo of this model: always
// without a model, else when the names agree (case and trailing blanks aside).
bool CorrectionAppliesTo(const ClockCorrection& correction, const std::string& model);

// The clock reading moved by seconds, counted on the calendar (no daylight
// saving involved); nullopt when it leaves the years 1-9999.
std::optional<LocalFields> ShiftFields(const LocalFields& fields, std::int64_t seconds);

// Applies the correction to a row's date taken (fields and instant) when it
// has one and the model matches; the camera's own reading stays in
// CameraExifFields. True when the row was moved.
bool ApplyClockCorrection(const ClockCorrection& correction, const std::string& model, CRenameFileData& row);

}  // namespace lx
