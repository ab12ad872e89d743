#include "imaging/date_taken_details.h"

#include "imaging/date_taken.h"
#include "imaging/exif_access.h"
#include "imaging/wall_clock.h"
#include "photo/defaults.h"

namespace lx {

std::string DateSourceText(ExifDateSource source) {
  const char* text = ExifDateSourceText(source);
  return *text ? text : "File Date";
}

void AddDateTakenGroup(PropertyGrid& grid, const std::string& path, const ClockCorrection& correction) {
  CRenameFileData row;
  row.FilePath = path;
  OpenedPhoto photo = OpenPhoto(path);
  ReadExifData(&photo, row);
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
  grid.push_back(std::move(group));
}

}  // namespace lx
