#include "rename_view/thumbnail_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace lx::gui {

namespace {

constexpr const char* kUriKey = "Thumb::URI";
constexpr const char* kMTimeKey = "Thumb::MTime";
constexpr const char* kSizeKey = "Thumb::Size";

// Bytes a file URI's path keeps as they are (GLib's set for paths).
bool KeptInUri(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '=':
    case '@':
    case '_':
    case '~':
      return true;
    default:
      return false;
  }
}

QString CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  QString base = xdg != nullptr && xdg[0] == '/' ? QString::fromLocal8Bit(xdg) : QDir::homePath() + "/.cache";
  return base + "/thumbnails/normal";
}

struct FileVersion {
  long long mtime = 0;
  long long size = 0;
};

bool VersionOf(const std::string& path, FileVersion& version) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  version.mtime = static_cast<long long>(st.st_mtime);
  version.size = static_cast<long long>(st.st_size);
  return true;
}

// Folders made for the cache are private to the user, as the cache's rules ask.
bool MakePrivateFolders(const QString& folder) {
  QByteArray path;
  for (const QString& part : folder.split('/', Qt::SkipEmptyParts)) {
    path += '/' + QFile::encodeName(part);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string FileUri(const std::string& absolutePath) {
  static const char* const hex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char ch : absolutePath) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptInUri(c)) {
      uri += ch;
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

QString CachedThumbnailPath(const std::string& absolutePath) {
  const std::string uri = FileUri(absolutePath);
  const QByteArray md5 =
      QCryptographicHash::hash(QByteArray(uri.data(), static_cast<qsizetype>(uri.size())), QCryptographicHash::Md5);
  return CacheFolder() + '/' + QString::fromLatin1(md5.toHex()) + ".png";
}

QImage ReadCachedThumbnail(const std::string& absolutePath) {
  FileVersion version;
  if (!VersionOf(absolutePath, version)) return {};
  // The reader's own text lookup splits keys at the first colon: read the
  // picture, whose text keeps "Thumb::URI" whole.
  QImageReader reader(CachedThumbnailPath(absolutePath), "png");
  QImage image = reader.read();
  if (image.isNull()) return {};
  if (image.text(kUriKey).toStdString() != FileUri(absolutePath)) return {};
  if (image.text(kMTimeKey) != QString::number(version.mtime)) return {};
  // The size is optional; when given it also tells a file rewritten within the same second.
  const QString size = image.text(kSizeKey);
  if (!size.isEmpty() && size != QString::number(version.size)) return {};
  return image;
}

bool WriteCachedThumbnail(const std::string& absolutePath, const QImage& upright) {
  FileVersion version;
  if (upright.isNull() || !VersionOf(absolutePath, version)) return false;
  const QString target = CachedThumbnailPath(absolutePath);
  const QString folder = target.left(target.lastIndexOf('/'));
  if (!MakePrivateFolders(folder)) return false;
  QImage small = upright;
  if (std::max(small.width(), small.height()) > kCachedThumbnailSide)
    small = small.scaled(kCachedThumbnailSide, kCachedThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  small.setText(kUriKey, QString::fromStdString(FileUri(absolutePath)));
  small.setText(kMTimeKey, QString::number(version.mtime));
  small.setText(kSizeKey, QString::number(version.size));
  small.setText("Software", "Lorvexandrin");
  // A unique temporary name beside the target, so that the rename is atomic.
  QByteArray temp = QFile::encodeName(target) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  QFile file;
  bool ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  if (ok) {
    QImageWriter writer(&file, "png");
    // Light compression: these are small, and written while the user waits for the list.
    writer.setCompression(1);
    ok = writer.write(small);
    ok = file.flush() && ok;
    file.close();
  } else {
    ::close(fd);
  }
  if (ok) ok = ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

}  // namespace lx::gui
