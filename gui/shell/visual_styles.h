// The program's visual styles: Fusion with blue, silver and aqua tinted
// palettes, Fusion dark for the black look, and the desktop's own style and colours.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace lx::gui {

QPalette LightPalette(const QColor& highlight, const QColor& window, const QColor& button);
QPalette DarkPalette();

// Sets the application's style and palette for a look id (kCmdStyle...);
// desktopStyle is the style the program started with.
void ApplyApplicationLook(int styleId, const QString& desktopStyle);

}  // namespace lx::gui
