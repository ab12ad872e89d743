// Puts a photo on the clipboard: the picture as the user sees it (turned as
// shown), and the file itself as a URL so that file managers can paste it.
#pragma once

#include <QImage>
#include <string>

namespace lx::gui {

// False when there is no picture; the clipboard is then left as it was.
bool CopyImageToClipboard(const QImage& shown, const std::string& path);

}  // namespace lx::gui
