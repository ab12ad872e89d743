// Which kind of picture a file holds, told by its extension: how it is decoded
// for the list thumbnails and the preview pane.
#pragma once

#include <string>

namespace lx::gui {

enum class PictureFormat {
  Jpeg,   // decoded by libjpeg-turbo, its Exif thumbnail used when it fits
  Heif,   // HEIC, HEIF, AVIF: libheif, upright as decoded
  Raw,    // camera RAW: its embedded previews
  Video,  // no picture: a film placeholder, no preview copy
  Other,  // whatever Qt's image readers know
};

PictureFormat FormatOfFile(const std::string& path);

}  // namespace lx::gui
