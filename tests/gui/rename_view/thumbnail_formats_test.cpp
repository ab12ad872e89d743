// Thumbnails and previews of the other formats (HEIC, a RAW-like TIFF, a
// video), the embedded-thumbnail shortcut with letterboxed camera thumbnails,
// the shared thumbnail cache, and the bounded number kept in memory.
#include <sys/stat.h>
#include <sys/time.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <exiv2/exiv2.hpp>

#include "gui_tests.h"
#include "photo_factory.h"
#include "rename_view/embedded_fit.h"
#include "rename_view/film_placeholder.h"
#include "rename_view/picture_box.h"
#include "rename_view/picture_transform.h"
#include "rename_view/thumbnail_cache.h"
#include "rename_view/thumbnails.h"
#include "rename_view_world.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

std::string JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return bytes.toStdString();
}

QImage Solid(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A camera's 160 x 120 thumbnail of a 3:2 photo: the picture between black bars.
QImage Letterboxed(QColor colour) {
  QImage image = Solid(160, 120, Qt::black);
  QPainter(&image).fillRect(0, 6, 160, 107, colour);
  return image;
}

bool Near(QRgb pixel, QColor colour, int tolerance = 40) {
  return qAbs(qRed(pixel) - colour.red()) < tolerance && qAbs(qGreen(pixel) - colour.green()) < tolerance &&
         qAbs(qBlue(pixel) - colour.blue()) < tolerance;
}

bool IsGrey(QRgb pixel) { return Near(pixel, QColor(0xC6, 0xC6, 0xC6), 6); }

bool Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A landscape 240 x 160 HEIC, red on the left half and blue on the right, with
// a 160 x 107 thumbnail item.
bool MakeHeic(const std::string& path, const std::string& work) {
  QImage picture = Solid(240, 160, Qt::blue);
  QPainter(&picture).fillRect(0, 0, 120, 160, Qt::red);
  const QString png = QString::fromStdString(work + "/heic-source.png");
  return picture.save(png) && Run("heif-enc", {"-q", "90", "-t", "160", "-o", QString::fromStdString(path), png});
}

// A TIFF like a RAW file: 600 x 400 as stored, turned by Exif orientation 6,
// with only its embedded 160 x 107 preview to show (green), or none at all.
void MakeRawLike(const std::string& path, bool withPreview = true) {
  // A bare TIFF header and one IFD naming the size; Exiv2 adds the rest.
  const unsigned char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0,                 // header, IFD at 8
                                2,   0,                                      // two entries
                                0,   1,   3,  0, 1, 0, 0, 0, 0x58, 2, 0, 0,  // ImageWidth 600
                                1,   1,   3,  0, 1, 0, 0, 0, 0x90, 1, 0, 0,  // ImageLength 400
                                0,   0,   0,  0};                            // no next IFD
  QFile file(QString::fromStdString(path));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(tiff), sizeof tiff);
  file.close();
  auto image = Exiv2::ImageFactory::open(path);
  image->readMetadata();
  Exiv2::ExifData exif;
  exif["Exif.Image.ImageWidth"] = static_cast<uint32_t>(600);
  exif["Exif.Image.ImageLength"] = static_cast<uint32_t>(400);
  exif["Exif.Image.Orientation"] = static_cast<uint16_t>(6);
  const std::string preview = JpegOf(Solid(160, 107, Qt::green));
  if (withPreview)
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(preview.data()),
                                            static_cast<long>(preview.size()));
  image->setExifData(exif);
  image->writeMetadata();
}

bool MakeVideo(const std::string& path) {
  return Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "1", "-pix_fmt",
                        "yuv420p", QString::fromStdString(path)});
}

QImage HighRes(const std::string& path, int orientation = 0, bool cache = false) {
  ThumbnailJob job{path, ThumbnailHighRes, orientation, {}};
  job.useCache = cache;
  return MakeThumbnailImage(job);
}

}  // namespace

class ThumbnailFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void LetterboxedThumbnailsAreCutOrRefused() {
    struct Case {
      const char* name;
      QImage thumbnail;
      int photoWidth, photoHeight;
      QSize fitted;  // empty: refused
    };
    const Case cases[] = {
        {"3:2 letterboxed", Letterboxed(Qt::red), 3000, 2000, QSize(160, 107)},
        {"4:3 as is", Solid(160, 120, Qt::red), 4000, 3000, QSize(160, 120)},
        {"3:2 without bars", Solid(160, 120, Qt::red), 3000, 2000, QSize()},
        {"portrait photo in a landscape thumbnail", Solid(160, 120, Qt::red), 2000, 3000, QSize()},
        {"unknown photo size", Solid(160, 120, Qt::red), 0, 0, QSize(160, 120)},
    };
    for (const Case& c : cases) {
      const QImage fitted = FitEmbeddedToPhoto(c.thumbnail, c.photoWidth, c.photoHeight);
      QVERIFY2(fitted.size() == c.fitted || (c.fitted.isEmpty() && fitted.isNull()), c.name);
      if (!fitted.isNull())
        QVERIFY2(Near(fitted.pixel(0, 0), Qt::red) && Near(fitted.pixel(0, fitted.height() - 1), Qt::red), c.name);
    }
  }

  void JpegTakesItsFittingThumbnailElseDecodes() {
    // The photos are grey-green gradients; their thumbnails are red.
    lx::test::TempDir dir;
    const std::string boxed = dir.File("boxed.jpg");
    const std::string wrong = dir.File("wrong.jpg");
    const std::string tiny = dir.File("tiny.jpg");
    lx::test::WritePhoto(
        boxed, {.width = 600, .height = 400, .orientation = 6, .thumbnailJpeg = JpegOf(Letterboxed(Qt::red))});
    lx::test::WritePhoto(wrong, {.width = 600, .height = 400, .thumbnailJpeg = JpegOf(Solid(160, 120, Qt::red))});
    lx::test::WritePhoto(tiny, {.width = 600, .height = 400, .thumbnailJpeg = JpegOf(Solid(60, 40, Qt::red))});

    // The job of a folder read carries the thumbnail and the photo's size.
    const OpenedPhoto opened = OpenPhoto(boxed);
    const ThumbnailJob job = ThumbnailJobOfRead(opened, boxed, ThumbnailHighRes, ExifOrientationToTransform(6), false);
    QCOMPARE(job.photoWidth, 600);
    QVERIFY(!job.embedded.empty());
    for (const QImage& image : {MakeThumbnailImage(job), HighRes(boxed, ExifOrientationToTransform(6))}) {
      // Turned upright (50 x 75 between grey bands), red to its edges: no black bar kept.
      QVERIFY(IsGrey(image.pixel(5, 37)));
      QVERIFY(Near(image.pixel(37, 37), Qt::red));
      QVERIFY(Near(image.pixel(37, 1), Qt::red));
      QVERIFY(Near(image.pixel(37, 73), Qt::red));
    }
    // Another shape, or too small: the photo itself is decoded.
    QVERIFY(!Near(HighRes(wrong).pixel(37, 37), Qt::red));
    QVERIFY(!Near(HighRes(tiny).pixel(37, 37), Qt::red));
  }

  void OtherFormats() {
    lx::test::TempDir dir;
    const std::string heic = dir.File("phone.heic");
    const std::string raw = dir.File("camera.dng");
    const std::string video = dir.File("clip.mp4");
    if (!MakeHeic(heic, dir.Path()) || !MakeVideo(video)) QSKIP("heif-enc or ffmpeg is missing");
    MakeRawLike(raw);

    // HEIC: decoded upright by libheif; an Exif orientation is not applied again.
    QImage image = HighRes(heic, ExifOrientationToTransform(6));
    QVERIFY(IsGrey(image.pixel(37, 2)));  // landscape: grey above and below
    QVERIFY(Near(image.pixel(10, 37), Qt::red));
    QVERIFY(Near(image.pixel(65, 37), Qt::blue));
    // RAW: the embedded preview, turned by the orientation like a decoded picture.
    image = HighRes(raw, ExifOrientationToTransform(6));
    QVERIFY(IsGrey(image.pixel(3, 37)));  // portrait: grey left and right
    QVERIFY(Near(image.pixel(37, 37), Qt::green));
    QVERIFY(!MakeThumbnailImage({raw, ThumbnailRaw, 0, {}}).isNull());
    // A RAW file with no preview at all: the drawn stand-in in both modes, not a blank.
    const std::string bare = dir.File("bare.dng");
    MakeRawLike(bare, false);
    QCOMPARE(HighRes(bare), NoPreviewPlaceholder(kThumbnailSize));
    QCOMPARE(MakeThumbnailImage({bare, ThumbnailRaw, 0, {}}), NoPreviewPlaceholder(kThumbnailSize));
    QDir().mkpath(QStringLiteral(LX_SCREENSHOT_DIR));
    QVERIFY(NoPreviewPlaceholder(kThumbnailSize).save(QStringLiteral(LX_SCREENSHOT_DIR "/no_preview_thumbnail.png")));
    // Video: the film placeholder in both modes.
    QCOMPARE(HighRes(video), FilmPlaceholder(kThumbnailSize));
    QCOMPARE(MakeThumbnailImage({video, ThumbnailRaw, 0, {}}), FilmPlaceholder(kThumbnailSize));

    // The preview pane: HEIC as decoded, RAW by its largest preview, a video without a copy.
    CPictureBox box;
    box.resize(300, 300);
    QVERIFY(box.SetPicture(heic, kPictureExifOrientation, 2, true));
    QCOMPARE(box.RenderedImage().size(), QSize(240, 160));
    QVERIFY(box.SetPicture(raw, kPictureExifOrientation, 2, true));
    QCOMPARE(box.RenderedImage().size(), QSize(107, 160));
    QCOMPARE(box.Transform(), 4);
    QVERIFY(box.SetPicture(video, kPictureExifOrientation, 2, true));
    QCOMPARE(box.TempCopy(), std::string());
    QVERIFY(!box.RenderedImage().isNull());

    // The list with every format, for a look.
    RenameViewWorld world;
    for (const std::string& file : {heic, raw, video}) {
      const std::string name = file.substr(file.rfind('/') + 1);
      QVERIFY(QFile::copy(QString::fromStdString(file), QString::fromStdString(world.photos.File(name))));
    }
    lx::test::WritePhoto(world.photos.File("photo.jpg"), {.width = 300, .height = 200, .orientation = 8});
    world.view->OnInitialUpdate();
    world.engine.SetSelectionFilter("*.*");
    world.ChooseFolder();
    world.List();
    QCOMPARE(world.view->Model().RowCount(), 4);
    QCOMPARE(world.view->Thumbnails().Count(), 4);
    world.view->resize(900, 500);
    world.view->show();
    SaveScreenshot(world.view.get(), "rename_view_formats");
  }

  void SharedCache() {
    lx::test::TempDir dir;
    const std::string photo = dir.File("with space.jpg");
    lx::test::WritePhoto(photo, {.width = 400, .height = 300});
    const QString cached = CachedThumbnailPath(photo);
    const QByteArray uri = "file://" + QByteArray::fromStdString(dir.Path()).replace(" ", "%20") + "/with%20space.jpg";
    QCOMPARE(QString::fromStdString(FileUri(photo)), QString::fromLatin1(uri));
    QCOMPARE(cached, QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + "/thumbnails/normal/" +
                         QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png");

    // Written on first use: 128 pixels, both chunks, private, no temporary left.
    QVERIFY(!HighRes(photo, 0, true).isNull());
    const QImage written(cached);
    QCOMPARE(written.text("Thumb::URI"), QString::fromLatin1(uri));
    struct stat st {};
    QCOMPARE(::stat(photo.c_str(), &st), 0);
    QCOMPARE(written.text("Thumb::MTime"), QString::number(st.st_mtime));
    QCOMPARE(written.size(), QSize(128, 96));
    QCOMPARE(::stat(QFile::encodeName(cached).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QVERIFY(QDir(QFileInfo(cached).path()).entryList({"*.png.*"}, QDir::Files).isEmpty());

    // Reused: a cached thumbnail painted blue comes back blue.
    QImage blue = Solid(128, 96, Qt::blue);
    blue.setText("Thumb::URI", written.text("Thumb::URI"));
    blue.setText("Thumb::MTime", written.text("Thumb::MTime"));
    QVERIFY(blue.save(cached, "PNG"));
    QVERIFY(Near(HighRes(photo, 0, true).pixel(37, 37), Qt::blue));
    QVERIFY(!Near(HighRes(photo, 0, false).pixel(37, 37), Qt::blue));  // the setting off: not read

    // Stale once the photo changes: made again and the cache written anew.
    struct timeval times[2] = {{st.st_mtime + 100, 0}, {st.st_mtime + 100, 0}};
    QCOMPARE(::utimes(photo.c_str(), times), 0);
    QVERIFY(!Near(HighRes(photo, 0, true).pixel(37, 37), Qt::blue));
    QCOMPARE(QImage(cached).text("Thumb::MTime"), QString::number(st.st_mtime + 100));
  }

  void BoundedInMemory() {
    lx::test::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
      paths.push_back(dir.File("p" + std::to_string(i) + ".jpg"));
      lx::test::WritePhoto(paths.back(), {.width = 80, .height = 60});
    }
    ThumbnailMaker maker;
    maker.SetCapacity(2);
    maker.SetMode(ThumbnailHighRes, false);
    for (const auto& path : paths) maker.Submit({path, ThumbnailHighRes, 0, {}});
    maker.WaitForAll();
    // A read makes no more than memory keeps; the rest wait to be shown.
    QCOMPARE(maker.Count(), 2);
    QVERIFY(!maker.Thumbnail(QString::fromStdString(paths[0])).isNull());
    QVERIFY(maker.Thumbnail(QString::fromStdString(paths[3])).isNull());
    // A row scrolled into view gets its thumbnail; the least recently shown one goes.
    maker.Request(paths[3], 0);
    maker.WaitForAll();
    QCOMPARE(maker.Count(), 2);
    QVERIFY(!maker.Thumbnail(QString::fromStdString(paths[3])).isNull());
    QVERIFY(!maker.Thumbnail(QString::fromStdString(paths[0])).isNull());
    QVERIFY(maker.Thumbnail(QString::fromStdString(paths[1])).isNull());
  }
};

QObject* MakeThumbnailFormatsTest() { return new ThumbnailFormatsTest; }

}  // namespace lx::gui::test

#include "thumbnail_formats_test.moc"
