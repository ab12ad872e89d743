// Whether a photo's embedded thumbnail can stand for the photo: cameras
// letterbox 3:2 photos into 160 x 120 thumbnails between black bars, which
// must be cut away; a thumbnail of another shape is not used at all.
#pragma once

#include <QImage>

namespace lx::gui {

// The thumbnail itself when its shape is the photo's, the part between its
// black bars when it was letterboxed, else null (decode the photo instead).
// Sizes are as stored, before any orientation; an unknown photo size (0)
// accepts the thumbnail as it is.
QImage FitEmbeddedToPhoto(const QImage& thumbnail, int photoWidth, int photoHeight);

}  // namespace lx::gui
