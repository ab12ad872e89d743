// HEIC, HEIF and AVIF pictures through libheif, which turns and mirrors them
// as their own boxes say: the pixels come back upright.
#pragma once

#include <QImage>
#include <string>

namespace lx::gui {

// The file's primary picture, or with minShortSide above 0 its smallest
// thumbnail item whose shorter side is at least that (the primary picture when
// none is). Null when the file is not a picture libheif can decode.
QImage DecodeHeifPicture(const std::string& path, int minShortSide);

}  // namespace lx::gui
