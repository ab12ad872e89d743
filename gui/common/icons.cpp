/*
 * Resolves a command's icon in order: the desktop theme's icon, then a bundled PNG from the Qt
 * resources, then a painted rounded square with an optional glyph. LookIcon picks the path from
 * which fields of a CommandLook are set. InitResources registers the resource file before a
 * bundled path is used.
 */
#include "common/icons.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QString>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this global wrapper.
static void InitBundledResources() { Q_INIT_RESOURCE(lorvexandrin); }

namespace lx::gui {

void InitResources() {
  // A function-local flag, so the resource registration runs only on the first call.
  static bool done = false;
  if (!done) {
    InitBundledResources();
    done = true;
  }
}

QIcon CommandIcon(const char* themeName, const char* bundled) {
  InitResources();
  QIcon fallback(QStringLiteral(":/icons/%1.png").arg(QLatin1String(bundled)));
  // A null or empty theme name skips the theme lookup.
  if (themeName && *themeName && QIcon::hasThemeIcon(QLatin1String(themeName)))
    return QIcon::fromTheme(QLatin1String(themeName));
  return fallback;
}

QIcon GlyphIcon(const char* themeName, const QColor& color, const QString& glyph) {
  if (themeName && QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  QIcon icon;
  // Paints a 16 and a 32 pixel version, so both sizes have their own sharp pixmap.
  for (int side : {16, 32}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker(140));
    // Corner radius is side/6: about 2.7 at 16 pixels and 5.3 at 32.
    painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 6.0, side / 6.0);
    if (!glyph.isEmpty()) {
      QFont font = painter.font();
      font.setBold(true);
      // Glyph height is 5/8 of the side: 10 pixels at 16, 20 at 32.
      font.setPixelSize(side * 5 / 8);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon LookIcon(const CommandLook& look) {
  // A bundled name wins over a colour. With neither set, the icon is empty.
  if (look.bundled) return CommandIcon(look.theme, look.bundled);
  // A null glyph becomes an empty string, which gives a plain square.
  if (look.colour.isValid()) return GlyphIcon(look.theme, look.colour, QString::fromUtf8(look.glyph ? look.glyph : ""));
  return {};
}

}  // namespace lx::gui
