// The freedesktop.org thumbnail cache shared with file managers: 128-pixel
// PNGs in $XDG_CACHE_HOME/thumbnails/normal/ named by the MD5 of the file's
// URI, each saying which file (Thumb::URI) and which version of it
// (Thumb::MTime) it shows. A thumbnail of another version is stale and unused.
#pragma once

#include <QImage>
#include <QString>
#include <string>

namespace lx::gui {

// Longest side of a "normal" cached thumbnail.
constexpr int kCachedThumbnailSide = 128;

// "file:///..." of an absolute path, escaped as GLib escapes file URIs so
// that our names and the file managers' agree.
std::string FileUri(const std::string& absolutePath);

// Where the cached thumbnail of the file goes: <cache>/thumbnails/normal/<md5>.png.
QString CachedThumbnailPath(const std::string& absolutePath);

// The cached thumbnail of the file, already upright; null when there is none,
// it is damaged, or it belongs to another file or another modification time.
QImage ReadCachedThumbnail(const std::string& absolutePath);

// Stores the upright picture scaled to at most 128 pixels, written under a
// temporary name and renamed, so that a reader never sees half a file. False
// when the file is gone or the cache cannot be written (nothing is left behind).
bool WriteCachedThumbnail(const std::string& absolutePath, const QImage& upright);

}  // namespace lx::gui
