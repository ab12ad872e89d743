// Pictures drawn where none can be decoded: a strip of film with a play sign
// for a video (the list and the preview do not play videos), and a crossed-out
// photo for a RAW file that carries no preview to show.
#pragma once

#include <QImage>

namespace lx::gui {

// A side x side square (grey around a landscape film frame).
QImage FilmPlaceholder(int side);
// A side x side square: a photo frame struck through.
QImage NoPreviewPlaceholder(int side);

}  // namespace lx::gui
