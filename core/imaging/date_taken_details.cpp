/*
 * Builds the Date Taken group of the details grid for one file. It reads the photo's Exif into a
 * fresh row, applies the clock correction and then, when one is given, the trip zone, and turns
 * each stage of the row into a grid row. The offsets it returns tell the caller which UTC offset
 * belongs to the camera date and which to the trip date.
 */
#include "imaging/date_taken_details.h"

#include "imaging/date_taken.h"
#include "imaging/exif_access.h"
#include "imaging/trip_time_zone.h"
#include "imaging/wall_clock.h"
#include "photo/defaults.h"

namespace lx {

std::string DateSourceText(ExifDateSource source) {
  const char* text = ExifDateSourceText(source);
  // ExifDateSourceText gives "" only for None, which here means the file date.
  return *text ? text : "File Date";
}

DateTakenOffsets AddDateTakenGroup(PropertyGrid& grid, const std::string& path, const ClockCorrection& correction,
                                   const std::optional<ZoneRules>& tripZone) {
  DateTakenOffsets offsets;
  CRenameFileData row;
  row.FilePath = path;
  OpenedPhoto photo = OpenPhoto(path);
  ReadExifData(&photo, row);
  // The correction is applied first, so the rows below can show both readings; CameraExifFields
  // holds the camera's own reading whenever the row moved.
  const bool corrected = ApplyClockCorrection(correction, CameraModelOf(photo), row);
  GridGroup group{kDateTakenGroup, {}};
  group.rows.push_back({kDateSourceRow, DateSourceText(row.ExifSource),
                        "Where the date taken comes from: the Exif original or digitized date, the XMP dates, a "
                        "video's creation time, or the file date when the photo has none"});
  const std::string camera = row.ExifDateValid ? FormatFieldsText(corrected ? row.CameraExifFields : row.ExifFields)
                                               : std::string(kExifDateNotAvailable);
  group.rows.push_back({kCameraDateRow, camera, "The date taken as the camera's clock recorded it"});
  if (corrected) {
    group.rows.push_back({kCorrectedDateRow, FormatFieldsText(row.ExifFields),
                          "The date taken after the camera clock correction: names and file times use it"});
    group.rows.push_back({kClockCorrectionRow, FormatTimeShift(row.ExifShift),
                          "The time added to the camera's clock ([-][D:]HH:MM:SS)"});
  }
  // Taken before ApplyTripZone, which rewrites row.ExifOffset for the trip row.
  offsets.camera = row.ExifOffset;
  if (row.RecordedOffset)
    group.rows.push_back({kTimeZoneOffsetRow, FormatUtcOffset(*row.RecordedOffset),
                          "The offset from UTC the file recorded with its date taken (Exif OffsetTimeOriginal or "
                          "OffsetTime, a phone's QuickTime creation date)"});
  // The trip zone applies only to a real date taken, never to a file date; a row left without an
  // offset is shown with offset 0 beside the zone name.
  if (tripZone && row.ExifDateValid && row.ExifSource != ExifDateSource::None) {
    ApplyTripZone(*tripZone, row);
    offsets.trip = row.ExifOffset;
    group.rows.push_back({kTripZoneRow, tripZone->Name() + " (" + FormatUtcOffset(row.ExifOffset.value_or(0)) + ")",
                          "The time zone of the trip: videos and photos with a recorded offset are named in it"});
    group.rows.push_back({kTripDateRow, FormatFieldsText(row.ExifFields),
                          "The date taken as a clock of the trip's time zone reads it: names use it"});
  }
  grid.push_back(std::move(group));
  return offsets;
}

}  // namespace lx
