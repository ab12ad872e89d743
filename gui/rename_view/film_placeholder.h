// The picture shown for a video: a strip of film with a play sign, drawn
// rather than decoded, since the list and the preview do not play videos.
#pragma once

#include <QImage>

namespace lx::gui {

// A side x side square (grey around a landscape film frame).
QImage FilmPlaceholder(int side);

}  // namespace lx::gui
