// The program's visual styles: Fusion with blue, silver and aqua tinted
// palettes, Fusion dark for the black look, and the desktop's own style and colours.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>

namespace lx::gui {

QPalette LightPalette(const QColor& highlight, const QColor& window, const QColor& button);
QPalette DarkPalette();

// The looks by the numbers the "ApplicationLook" setting stores.
enum class ApplicationLook : std::uint32_t { Blue = 215, Black = 216, Silver = 217, Aqua = 218, Desktop = 219 };

// A stored number as a look; those of older releases (205 to 210) and any
// other number give the default look.
ApplicationLook LookFromNumber(std::uint32_t number);

// Sets the application's style and palette for a look; desktopStyle is the
// style the program started with.
void ApplyApplicationLook(ApplicationLook look, const QString& desktopStyle);

}  // namespace lx::gui
