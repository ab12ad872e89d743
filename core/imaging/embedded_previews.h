// The pictures a photo file carries beside its main image: the Exif thumbnail
// and the previews cameras store in RAW files (and some in JPEGs), as Exiv2
// finds them. Showing a RAW file means showing one of these: the smallest that
// still fills a list thumbnail, or the largest for the preview pane.
#pragma once

#include <string>

#include "imaging/exif_access.h"

namespace lx {

struct EmbeddedPreview {
  int width = 0;  // as stored: the photo's orientation is not applied
  int height = 0;
  std::string mimeType;  // "image/jpeg", "image/tiff", ...
  std::string bytes;
};

// The smallest embedded picture whose shorter side is at least minShortSide,
// with its bytes; minShortSide 0 (or none that large) gives the largest one.
// Empty bytes when the photo has none. Never throws.
EmbeddedPreview ReadEmbeddedPreview(const OpenedPhoto& photo, int minShortSide);

}  // namespace lx
