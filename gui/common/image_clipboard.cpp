/*
 * Builds one QMimeData holding both the shown image and the file's URL, then hands it to the
 * clipboard, which takes ownership of it.
 */
#include "common/image_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

namespace lx::gui {

bool CopyImageToClipboard(const QImage& shown, const std::string& path) {
  if (shown.isNull() || path.empty()) return false;
  auto* data = new QMimeData;
  data->setImageData(shown);
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QApplication::clipboard()->setMimeData(data);
  return true;
}

}  // namespace lx::gui
