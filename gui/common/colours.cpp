/*
 * Converts 0x00BBGGRR numbers to QColor and back, and computes relative luminance and contrast
 * ratio. ReadableOn, WarningTextStyle and TextColourOn use these to choose or adjust a text colour
 * against a background.
 */
#include "common/colours.h"

#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QWidget>

namespace lx::gui {

// Low byte is red: 0x000080FF gives red 0xFF, green 0x80, blue 0x00.
QColor ColourFromColorRef(std::uint32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Alpha is dropped, so the top byte is always 0.
std::uint32_t ColorRefFromColour(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

namespace {

double Luminance(const QColor& c) {
  // Linearises an sRGB channel: values up to 0.03928 are divided by 12.92, and higher ones are
  // raised to the power 2.4.
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The +0.05 keeps the ratio finite for black: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
  if (ContrastRatio(colour, background) >= 2.0) return colour;
  // A background with luminance below 0.18 counts as dark, so the colour is moved towards white.
  const QColor towards = Luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  QColor mixed = colour;
  // Mixes in tenths and stops at the first mix reaching 4.5. At step 10 the mix is the pure target
  // even if the ratio is still short.
  for (int step = 1; step <= 10 && ContrastRatio(mixed, background) < 4.5; ++step) {
    const double t = step / 10.0;
    mixed = QColor::fromRgbF(static_cast<float>(colour.redF() + (towards.redF() - colour.redF()) * t),
                             static_cast<float>(colour.greenF() + (towards.greenF() - colour.greenF()) * t),
                             static_cast<float>(colour.blueF() + (towards.blueF() - colour.blueF()) * t));
  }
  return mixed;
}

QString WarningTextStyle(const QWidget& widget) {
  const QColor red = ReadableOn(QColor(0xA0, 0x00, 0x00), widget.palette().color(QPalette::Window));
  return QStringLiteral("color: %1;").arg(red.name());
}

QColor TextColourOn(const QColor& background) {
  const QColor black(Qt::black), white(Qt::white);
  // On a tie, black wins.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace lx::gui
