// A photo's metadata as the folder listing reads it: the file opened once, its
// date taken and orientation read into a row (with the XMP, sidecar and video
// fallbacks), the camera model for the clock correction, then what the details
// view and the thumbnails take from the same opened photo.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "imaging/clock_correction.h"
#include "imaging/exif_access.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path =
      lx::fuzz::WriteScratchFile("photo.img", std::string_view(reinterpret_cast<const char*>(data), size));
  const lx::OpenedPhoto photo = lx::OpenPhoto(path);
  lx::CRenameFileData row;
  lx::ReadExifData(&photo, row);
  if (!photo.Ok()) return 0;
  lx::CameraModelOf(photo);
  lx::ReadPropertyItems(photo);
  lx::EmbeddedThumbnail(photo);
  return 0;
}
