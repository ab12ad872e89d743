#include "rename_view/embedded_fit.h"

#include <algorithm>
#include <cmath>

namespace lx::gui {

namespace {

// Shapes closer than this are the same: thumbnails are rounded to whole pixels.
constexpr double kAspectTolerance = 0.03;
// JPEG ringing lightens black bars near the picture: a bar is dark on
// average, and few of its pixels are brighter than a dark grey.
constexpr int kBarMeanLevel = 32;
constexpr int kBarPixelLevel = 64;

// True when the band of lines [from, to) (rows, or columns when vertical) is black.
bool BlackBand(const QImage& image, int from, int to, bool columns) {
  long long sum = 0;
  int bright = 0, total = 0;
  const int length = columns ? image.height() : image.width();
  for (int i = from; i < to; ++i) {
    for (int j = 0; j < length; ++j) {
      const int grey = qGray(columns ? image.pixel(i, j) : image.pixel(j, i));
      sum += grey;
      bright += grey > kBarPixelLevel ? 1 : 0;
      ++total;
    }
  }
  return total > 0 && sum <= static_cast<long long>(kBarMeanLevel) * total && bright * 20 <= total;
}

}  // namespace

QImage FitEmbeddedToPhoto(const QImage& thumbnail, int photoWidth, int photoHeight) {
  if (thumbnail.isNull()) return {};
  if (photoWidth <= 0 || photoHeight <= 0) return thumbnail;
  const int tw = thumbnail.width(), th = thumbnail.height();
  const double photoAspect = static_cast<double>(photoWidth) / photoHeight;
  const double thumbAspect = static_cast<double>(tw) / th;
  if (std::abs(thumbAspect - photoAspect) <= kAspectTolerance * photoAspect) return thumbnail;

  // Where the picture would sit, centred, if the rest are bars.
  const bool barsAboveAndBelow = photoAspect > thumbAspect;
  const int side = barsAboveAndBelow ? th : tw;
  const int content = static_cast<int>(std::lround(barsAboveAndBelow ? tw / photoAspect : th * photoAspect));
  const int before = (side - content) / 2;
  const int after = side - content - before;
  if (before < 1 || after < 1) return {};
  // The line next to the picture is left out: the picture bleeds into it.
  const int firstBar = std::max(before - 1, 1);
  const int lastBar = std::max(after - 1, 1);
  if (!BlackBand(thumbnail, 0, firstBar, !barsAboveAndBelow) ||
      !BlackBand(thumbnail, side - lastBar, side, !barsAboveAndBelow))
    return {};
  return barsAboveAndBelow ? thumbnail.copy(0, before, tw, content) : thumbnail.copy(before, 0, content, th);
}

}  // namespace lx::gui
