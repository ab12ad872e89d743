// The settings keep colours as 0x00BBGGRR numbers; this is the one place they
// become Qt colours and back.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class QWidget;

namespace lx::gui {

QColor ColourFromColorRef(std::uint32_t value);
std::uint32_t ColorRefFromColour(const QColor& colour);

// The contrast of two colours as the web's accessibility guidelines measure
// it: 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The colour as it can be read on the background: unchanged while it stands
// out at all (ratio 2), else moved towards white on a dark background (towards
// black on a light one) until it reads well (ratio 4.5), so that a black text
// colour chosen for a white list still shows in a dark look.
QColor ReadableOn(const QColor& colour, const QColor& background);
// The style sheet of a warning line: dark red, readable on the widget's window colour.
QString WarningTextStyle(const QWidget& widget);
// Black or white, whichever reads better on the background.
QColor TextColourOn(const QColor& background);

}  // namespace lx::gui
