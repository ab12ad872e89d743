#include "rename_view/film_placeholder.h"

#include <QPainter>
#include <QPolygonF>

#include "rename_view/picture_transform.h"

namespace lx::gui {

QImage FilmPlaceholder(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(kThumbnailBackground);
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
    const qreal x = strip.left() + s * 0.05 + i * (strip.width() - s * 0.1) / 5 - hole / 2;
    painter.drawRect(QRectF(x, strip.top() + s * 0.03, hole, hole));
    painter.drawRect(QRectF(x, strip.bottom() - s * 0.03 - hole, hole, hole));
  }
  // The play sign in the frame.
  const QPointF centre = strip.center();
  const qreal r = s * 0.13;
  painter.setBrush(Qt::white);
  painter.drawPolygon(
      QPolygonF({centre + QPointF(-r * 0.7, -r), centre + QPointF(-r * 0.7, r), centre + QPointF(r, 0)}));
  return image;
}

}  // namespace lx::gui
