// Command and tree icons: the desktop's icon theme when it has the icon, else
// the bundled set, so every button has an icon on a bare machine.
#pragma once

#include <QColor>
#include <QIcon>

namespace lx::gui {

// Registers the bundled resources; safe to call more than once.
void InitResources();

// themeName: freedesktop icon name; bundled: file name under :/icons without ".png".
QIcon CommandIcon(const char* themeName, const char* bundled);

// The desktop theme's icon, else a small drawn one (a rounded square in colour
// with a glyph), so that a command without a bundled picture is never empty.
QIcon GlyphIcon(const char* themeName, const QColor& color, const QString& glyph);

// How a command's button looks: the desktop theme's icon when it has one,
// else our bundled picture, else a drawn square of a colour with a glyph.
// Empty: no icon (a command shown in menus only).
struct CommandLook {
  const char* theme = nullptr;
  const char* bundled = nullptr;  // file name under :/icons without ".png"
  QColor colour;                  // of the drawn icon, when there is no bundled one
  const char* glyph = nullptr;
};

inline CommandLook BundledLook(const char* theme, const char* bundled) { return {theme, bundled, QColor(), nullptr}; }
inline CommandLook DrawnLook(const char* theme, const QColor& colour, const char* glyph) {
  return {theme, nullptr, colour, glyph};
}

QIcon LookIcon(const CommandLook& look);

}  // namespace lx::gui
