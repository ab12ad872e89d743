#include "rename_view/thumbnails.h"

#include <turbojpeg.h>
#include <unistd.h>
#include <exiv2/exiv2.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "imaging/embedded_previews.h"
#include "imaging/exif_access.h"
#include "rename_view/embedded_fit.h"
#include "rename_view/film_placeholder.h"
#include "rename_view/heif_picture.h"
#include "rename_view/picture_formats.h"
#include "rename_view/picture_transform.h"
#include "rename_view/thumbnail_cache.h"

namespace lx::gui {

const char* const kThumbnailErrorRaw = "Error Getting ThumbNail !!! No ThumbNail Added ...";
const char* const kThumbnailErrorBitmap = "Error in GetHBitmap !!! No ThumbNail Added ...";

namespace {

// Twice the thumbnail side keeps the smooth downscale sharp (and fills a cached thumbnail).
constexpr int kDecodeMinSide = 2 * kThumbnailSize;
// A side no picture reaches: DecodeJpegScaled then decodes at full size.
constexpr int kWholePicture = 1 << 30;

// One read of the whole file: photos are a few megabytes.
std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::string bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<size_t>(size));
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
  }
  std::fclose(file);
  return bytes;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  return std::string(buffer) + "/" + path;
}

// JPEG bytes at reduced scale, or any other picture format Qt reads.
QImage DecodeBytes(const std::string& bytes, int minSide) {
  QImage picture = DecodeJpegScaled(bytes, minSide);
  if (!picture.isNull()) return picture;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QSize full = reader.size();
  if (full.isValid() && std::min(full.width(), full.height()) > minSide)
    reader.setScaledSize(full.scaled(minSide, minSide, Qt::KeepAspectRatioByExpanding));
  return reader.read();
}

QImage DrawOnSquare(const QImage& picture, QRgb background, bool keepAspect) {
  QImage square(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
  square.fill(background);
  if (picture.isNull()) return square;
  const QSize size =
      keepAspect ? ThumbnailDrawSize(picture.width(), picture.height()) : QSize(kThumbnailSize, kThumbnailSize);
  QPainter painter(&square);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect target((kThumbnailSize - size.width()) / 2, (kThumbnailSize - size.height()) / 2, size.width(),
                     size.height());
  painter.drawImage(target, picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return square;
}

// A JPEG's picture at reduced scale: its embedded thumbnail when that has the
// photo's shape and size enough, else the photo decoded at 1/2 to 1/8 scale.
QImage JpegPicture(const ThumbnailJob& job) {
  std::string embedded = job.embedded;
  int width = job.photoWidth, height = job.photoHeight;
  if (width <= 0 || height <= 0) {  // a row shown after its read: read what the read knew
    const OpenedPhoto photo = OpenPhoto(job.path);
    embedded = EmbeddedThumbnail(photo);
    if (photo.Ok()) {
      width = photo.image->pixelWidth();
      height = photo.image->pixelHeight();
    }
  }
  if (!embedded.empty() && width > 0 && height > 0) {
    // Decoded whole: a smaller scale would cut it under the thumbnail size once its bars are gone.
    const QImage small = FitEmbeddedToPhoto(DecodeJpegScaled(embedded, kWholePicture), width, height);
    if (!small.isNull() && std::min(small.width(), small.height()) >= kThumbnailSize) return small;
  }
  return DecodeBytes(ReadWholeFile(job.path), kDecodeMinSide);
}

// A RAW file's smallest embedded preview that fills a thumbnail, bars cut.
QImage RawPicture(const std::string& path, int minSide) {
  const OpenedPhoto photo = OpenPhoto(path);
  const EmbeddedPreview preview = ReadEmbeddedPreview(photo, minSide);
  if (preview.bytes.empty()) return {};
  const QImage picture = DecodeBytes(preview.bytes, kDecodeMinSide);
  const QImage fitted =
      photo.Ok() ? FitEmbeddedToPhoto(picture, photo.image->pixelWidth(), photo.image->pixelHeight()) : picture;
  // No other picture is there to decode: a preview of another shape is better than none.
  return fitted.isNull() ? picture : fitted;
}

// The picture of mode 2, upright: what the list shows and the cache keeps.
QImage UprightPicture(const ThumbnailJob& job, PictureFormat format) {
  switch (format) {
    case PictureFormat::Heif:
      return DecodeHeifPicture(job.path, kThumbnailSize);  // libheif turns it already
    case PictureFormat::Raw:
      return ApplyTransform(RawPicture(job.path, kThumbnailSize), job.orientation);
    case PictureFormat::Jpeg:
      return ApplyTransform(JpegPicture(job), job.orientation);
    default:
      return ApplyTransform(DecodeBytes(ReadWholeFile(job.path), kDecodeMinSide), job.orientation);
  }
}

// Mode 1: the small picture the file stores, unscaled and unturned.
QImage StoredThumbnail(const ThumbnailJob& job, PictureFormat format) {
  if (format == PictureFormat::Heif) return DecodeHeifPicture(job.path, kThumbnailSize);
  std::string bytes = job.embedded;
  // A JPEG the folder read opened has no thumbnail when it gave none.
  if (bytes.empty() && (format == PictureFormat::Raw || job.photoWidth <= 0)) {
    const OpenedPhoto photo = OpenPhoto(job.path);
    bytes = format == PictureFormat::Raw ? ReadEmbeddedPreview(photo, kThumbnailSize).bytes : EmbeddedThumbnail(photo);
  }
  if (bytes.empty()) return {};
  QImage small = DecodeJpegScaled(bytes, kThumbnailSize);
  if (small.isNull()) small = QImage::fromData(QByteArray::fromRawData(bytes.data(), bytes.size()));
  return small;
}

}  // namespace

QImage DecodeJpegScaled(const std::string& bytes, int minSide) {
  if (bytes.size() < 4) return {};
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) return {};
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  QImage image;
  if (tjDecompressHeader3(handle, data, size, &width, &height, &subsamp, &colorspace) == 0 && width > 0 && height > 0) {
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    int bestW = width, bestH = height;
    for (int i = 0; i < count; ++i) {
      const int w = TJSCALED(width, factors[i]);
      const int h = TJSCALED(height, factors[i]);
      if (std::min(w, h) >= std::min(minSide, std::min(width, height)) && w * h < bestW * bestH) {
        bestW = w;
        bestH = h;
      }
    }
    image = QImage(bestW, bestH, QImage::Format_RGB888);
    if (tjDecompress2(handle, data, size, image.bits(), bestW, static_cast<int>(image.bytesPerLine()), bestH, TJPF_RGB,
                      TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE) != 0 &&
        tjGetErrorCode(handle) == TJERR_FATAL)
      image = QImage();
  }
  tjDestroy(handle);
  return image;
}

QImage MakeThumbnailImage(const ThumbnailJob& job) {
  const PictureFormat format = FormatOfFile(job.path);
  if (format == PictureFormat::Video && (job.mode == ThumbnailRaw || job.mode == ThumbnailHighRes))
    return FilmPlaceholder(kThumbnailSize);
  if (job.mode == ThumbnailRaw) {
    const QImage small = StoredThumbnail(job, format);
    // A RAW file without a preview still shows that it is there.
    if (small.isNull()) return format == PictureFormat::Raw ? NoPreviewPlaceholder(kThumbnailSize) : small;
    // The embedded thumbnail goes as stored: no orientation.
    return DrawOnSquare(small, 0xFF000000, true);
  }
  if (job.mode != ThumbnailHighRes) return {};
  const std::string absolute = job.useCache ? AbsolutePath(job.path) : std::string();
  if (job.useCache) {
    const QImage cached = ReadCachedThumbnail(absolute);
    if (!cached.isNull()) return DrawOnSquare(cached, kThumbnailBackground, true);
  }
  const QImage picture = UprightPicture(job, format);
  if (picture.isNull()) return format == PictureFormat::Raw ? NoPreviewPlaceholder(kThumbnailSize) : QImage();
  if (job.useCache) WriteCachedThumbnail(absolute, picture);
  return DrawOnSquare(picture, kThumbnailBackground, true);
}

ThumbnailMaker::ThumbnailMaker(QObject* parent) : QObject(parent), generation_(std::make_shared<std::atomic<int>>(0)) {
  pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

ThumbnailMaker::~ThumbnailMaker() {
  ++*generation_;
  pool_.clear();
  pool_.waitForDone();
}

void ThumbnailMaker::SetMode(int mode, bool useCache) {
  mode_ = mode;
  useCache_ = useCache;
}

ThumbnailJob ThumbnailJobOfRead(const OpenedPhoto& photo, const std::string& path, int mode, int orientation,
                                bool useCache) {
  ThumbnailJob job;
  job.path = path;
  job.mode = mode;
  job.orientation = orientation;
  job.useCache = useCache;
  if (photo.Ok()) {
    // Both are in memory already; the worker would otherwise open the file again.
    job.photoWidth = photo.image->pixelWidth();
    job.photoHeight = photo.image->pixelHeight();
    const PictureFormat format = FormatOfFile(path);
    if (format == PictureFormat::Jpeg || format == PictureFormat::Other) job.embedded = EmbeddedThumbnail(photo);
  }
  return job;
}

void ThumbnailMaker::Submit(ThumbnailJob job) {
  // Beyond what memory keeps, a thumbnail made now would be dropped unseen.
  if (submitted_ >= capacity_) return;
  ++submitted_;
  if (inFlight_.contains(QString::fromStdString(job.path))) return;
  Start(std::move(job), 0);
}

void ThumbnailMaker::Request(const std::string& path, int orientation) {
  if (mode_ == ThumbnailNone) return;
  const QString key = QString::fromStdString(path);
  if (images_.contains(key) || inFlight_.contains(key) || failed_.contains(key)) return;
  ThumbnailJob job;
  job.path = path;
  job.mode = mode_;
  job.orientation = orientation;
  job.useCache = useCache_;
  Start(std::move(job), 1);  // before the read's own jobs: the user is looking at it
}

void ThumbnailMaker::Start(ThumbnailJob job, int priority) {
  const int generation = *generation_;
  auto token = generation_;
  QPointer<ThumbnailMaker> self(this);
  ++pending_;
  inFlight_.insert(QString::fromStdString(job.path));
  pool_.start(
      [self, token, generation, job = std::move(job)]() {
        if (*token != generation) return;
        QImage image = MakeThumbnailImage(job);
        if (*token != generation) return;
        const QString path = QString::fromStdString(job.path);
        const int mode = job.mode;
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, path, image, mode]() {
              if (self) self->Deliver(generation, path, image, mode);
            },
            Qt::QueuedConnection);
      },
      priority);
}

void ThumbnailMaker::Deliver(int generation, const QString& path, const QImage& image, int mode) {
  if (generation != *generation_) return;
  if (pending_ > 0) --pending_;
  inFlight_.remove(path);
  if (image.isNull()) {
    failed_.insert(path);
    LogMessage(mode == ThumbnailRaw ? kThumbnailErrorRaw : kThumbnailErrorBitmap);
    return;
  }
  Keep(path, image);
  emit ThumbnailReady(path);
}

void ThumbnailMaker::Keep(const QString& path, const QImage& image) {
  auto found = images_.find(path);
  if (found != images_.end()) {
    usage_.erase(found->use);
    images_.erase(found);
  }
  usage_.push_front(path);
  images_.insert(path, Kept{image, usage_.begin()});
  while (static_cast<int>(images_.size()) > std::max(capacity_, 1)) {
    images_.remove(usage_.back());
    usage_.pop_back();
  }
}

QImage ThumbnailMaker::Thumbnail(const QString& path) {
  auto found = images_.find(path);
  if (found == images_.end()) return {};
  usage_.splice(usage_.begin(), usage_, found->use);
  return found->image;
}

void ThumbnailMaker::Rename(const QString& from, const QString& to) {
  if (from == to || !images_.contains(from)) return;
  const QImage image = images_.value(from).image;
  usage_.erase(images_.value(from).use);
  images_.remove(from);
  Keep(to, image);
}

void ThumbnailMaker::Clear() {
  ++*generation_;
  pool_.clear();
  pending_ = 0;
  submitted_ = 0;
  images_.clear();
  usage_.clear();
  inFlight_.clear();
  failed_.clear();
}

void ThumbnailMaker::WaitForAll() {
  pool_.waitForDone();
  QCoreApplication::sendPostedEvents(this);
}

}  // namespace lx::gui
