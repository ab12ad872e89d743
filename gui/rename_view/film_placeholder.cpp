/*
 * Draws two placeholder squares into images. Each starts from the thumbnails' grey square, then an
 * antialiased QPainter draws shapes sized as fractions of the side, so every side gives the same
 * picture at its own scale.
 */
#include "rename_view/film_placeholder.h"

#include <QPainter>
#include <QPolygonF>

#include "rename_view/picture_transform.h"

namespace lx::gui {

namespace {

// The thumbnails' grey square that a placeholder is drawn on.
QImage GreySquare(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(kThumbnailBackground);
  return image;
}

}  // namespace

QImage FilmPlaceholder(int side) {
  QImage image = GreySquare(side);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  const QRectF strip(s * 0.06, s * 0.18, s * 0.88, s * 0.64);
  painter.fillRect(strip, QColor(0x30, 0x30, 0x30));
  // Sprocket holes along both edges.
  const qreal hole = s * 0.06;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
  for (int i = 0; i < 6; ++i) {
    // Six holes are spaced evenly, with centres running from 0.05 s inside the strip's left edge
    // to 0.05 s inside its right edge. For side 240 the strip's left is 14.4, its width 211.2, the
    // hole 14.4 and the step 37.44, so the first hole's left edge is 19.2 and the last hole's
    // centre is 213.6.
    const qreal x = strip.left() + s * 0.05 + i * (strip.width() - s * 0.1) / 5 - hole / 2;
    painter.drawRect(QRectF(x, strip.top() + s * 0.03, hole, hole));
    painter.drawRect(QRectF(x, strip.bottom() - s * 0.03 - hole, hole, hole));
  }
  // The play sign in the frame.
  const QPointF centre = strip.center();
  const qreal r = s * 0.13;
  painter.setBrush(Qt::white);
  // The triangle points right: its back is 0.7 r left of the strip's centre, its tip is r to the
  // right, and it is 2r tall.
  painter.drawPolygon(
      QPolygonF({centre + QPointF(-r * 0.7, -r), centre + QPointF(-r * 0.7, r), centre + QPointF(r, 0)}));
  return image;
}

QImage NoPreviewPlaceholder(int side) {
  QImage image = GreySquare(side);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  const QRectF frame(s * 0.14, s * 0.22, s * 0.72, s * 0.56);
  painter.setPen(QPen(QColor(0x50, 0x50, 0x50), s * 0.03));
  painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
  painter.drawRect(frame);
  // A sun and two hills: a photo, in outline.
  painter.setBrush(QColor(0xA0, 0xA0, 0xA0));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(frame.left() + s * 0.18, frame.top() + s * 0.16), s * 0.06, s * 0.06);
  painter.drawPolygon(
      QPolygonF({QPointF(frame.left(), frame.bottom()), QPointF(frame.left() + s * 0.26, frame.top() + s * 0.24),
                 QPointF(frame.left() + s * 0.44, frame.bottom())}));
  painter.drawPolygon(
      QPolygonF({QPointF(frame.left() + s * 0.30, frame.bottom()),
                 QPointF(frame.left() + s * 0.52, frame.top() + s * 0.30), QPointF(frame.right(), frame.bottom())}));
  // Struck through: there is no picture to show.
  painter.setPen(QPen(QColor(0xB0, 0x30, 0x30), s * 0.05, Qt::SolidLine, Qt::RoundCap));
  // The line runs from lower left to upper right, across the whole frame and past its edges.
  painter.drawLine(QPointF(s * 0.18, s * 0.82), QPointF(s * 0.82, s * 0.18));
  return image;
}

}  // namespace lx::gui
