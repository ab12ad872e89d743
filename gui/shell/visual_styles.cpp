/*
 * Builds the palettes and applies a stored look to the application. LightPalette derives its
 * shading roles from the button colour and its alternate rows from the window colour; DarkPalette
 * uses fixed colours. LookFromNumber turns a stored setting into a look, and ApplyApplicationLook
 * sets either Fusion with a palette or the desktop's style with the default palette.
 */
#include "shell/visual_styles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace lx::gui {

QPalette LightPalette(const QColor& highlight, const QColor& window, const QColor& button) {
  QPalette p;
  const QColor text(0x1E, 0x1E, 0x1E);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, window.lighter(106));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  // lighter(130) and darker(130) scale brightness to 130% and about 77%, so every bevel shade
  // follows the button tint.
  p.setColor(QPalette::Light, button.lighter(130));
  p.setColor(QPalette::Midlight, button.lighter(110));
  p.setColor(QPalette::Mid, button.darker(130));
  p.setColor(QPalette::Dark, button.darker(160));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFB, 0xE6));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Link, highlight.darker(120));
  p.setColor(QPalette::PlaceholderText, QColor(0x6A, 0x6A, 0x6A));
  // Only text roles change in the disabled group: they turn grey while the other roles keep their
  // active colours.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  return p;
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x2D, 0x2F, 0x33);
  const QColor text(0xE6, 0xE6, 0xE6);
  const QColor button(0x38, 0x3B, 0x40);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(0x22, 0x24, 0x27));
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, button.lighter(150));
  p.setColor(QPalette::Midlight, button.lighter(125));
  p.setColor(QPalette::Mid, button.darker(130));
  p.setColor(QPalette::Dark, QColor(0x18, 0x19, 0x1B));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, QColor(0x3D, 0x7E, 0xD6));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, button);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Link, QColor(0x7F, 0xB2, 0xF0));
  p.setColor(QPalette::LinkVisited, QColor(0xB0, 0x9A, 0xE8));
  p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  // Disabled inputs take the window colour instead of the darker base.
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

ApplicationLook LookFromNumber(std::uint32_t number) {
  // Only 215 to 219 map directly: 217 gives Silver, while 210 or 0 gives Aqua.
  if (number < static_cast<std::uint32_t>(ApplicationLook::Blue) ||
      number > static_cast<std::uint32_t>(ApplicationLook::Desktop))
    return ApplicationLook::Aqua;
  return static_cast<ApplicationLook>(number);
}

void ApplyApplicationLook(ApplicationLook look, const QString& desktopStyle) {
  // Without a QApplication (for example a core-only application) there are no widgets to style, so
  // nothing changes.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (look == ApplicationLook::Desktop) {
    // The desktop's own style and colours (an empty palette takes the theme's).
    QStyle* style = QStyleFactory::create(desktopStyle.isEmpty() ? QStringLiteral("Fusion") : desktopStyle);
    if (style) QApplication::setStyle(style);
    // A default-constructed palette takes the style's and theme's colours.
    QApplication::setPalette(QPalette());
    return;
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Each look is told apart by its window and button tints and its selection colour.
  switch (look) {
    case ApplicationLook::Blue:
      QApplication::setPalette(
          LightPalette(QColor(0x1F, 0x5F, 0xB0), QColor(0xD3, 0xE2, 0xF5), QColor(0xBF, 0xD5, 0xF0)));
      break;
    case ApplicationLook::Black:
      QApplication::setPalette(DarkPalette());
      break;
    case ApplicationLook::Silver:
      QApplication::setPalette(
          LightPalette(QColor(0x55, 0x60, 0x6E), QColor(0xDA, 0xDC, 0xE0), QColor(0xC8, 0xCC, 0xD2)));
      break;
    // Handles Aqua, since Desktop has already returned above.
    default:
      QApplication::setPalette(
          LightPalette(QColor(0x0E, 0x7C, 0x86), QColor(0xD8, 0xF0, 0xEE), QColor(0xBC, 0xE4, 0xE0)));
      break;
  }
}

}  // namespace lx::gui
