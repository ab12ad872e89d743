// The picture box, the preview pane's rotations and fitting, and the list thumbnails.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <QTableWidget>
#include <QToolButton>
#include "base/log.h"
#include "common/metadata_grid.h"
#include "common/property_grid_model.h"
#include "photo_factory.h"
#include "scripted_prompts.h"

#include "gui_tests.h"
#include "rename_view/picture_box.h"
#include "rename_view/picture_transform.h"
#include "rename_view/thumbnails.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

// True when each channel is within 5 of 0xC6, the grey that fills the empty parts of a thumbnail
// square; the margin allows for small colour drift in the grey.
bool IsGrey(QRgb pixel) {
  return qAbs(qRed(pixel) - 0xC6) < 6 && qAbs(qGreen(pixel) - 0xC6) < 6 && qAbs(qBlue(pixel) - 0xC6) < 6;
}

}  // namespace

// Runs the picture box, the preview pane and the thumbnail makers on small generated photos. Each
// slot makes its own temporary folder and widgets, so slots do not depend on each other.
class PictureTest : public QObject {
  Q_OBJECT

 private slots:
  // Worked fit for the first case: height 300-4 = 296, width 4000*296/3000 = 394.67, kept as 394,
  // x = (400-394)/2 = 3, y = 2. In the second case the width is 400-4 = 396 and the height is
  // 396/4 = 99, so y = (300-99)/2 = 100.
  void Geometry() {
    // A 4000 x 3000 picture in a 400 x 300 client area: height 296, width 394, centred.
    QCOMPARE(FitPictureRect(4000, 3000, 400, 300), QRect(3, 2, 394, 296));
    // Too wide for the height rule: the width fills instead.
    QCOMPARE(FitPictureRect(4000, 1000, 400, 300), QRect(2, 100, 396, 99));
    // The long side takes 75: 75*3000/4000 = 56.25 gives 56. A zero width gives the whole 75 x 75
    // square.
    QCOMPARE(ThumbnailDrawSize(3000, 4000), QSize(56, 75));
    QCOMPARE(ThumbnailDrawSize(4000, 3000), QSize(75, 56));
    QCOMPARE(ThumbnailDrawSize(0, 10), QSize(75, 75));
    QImage wide(4, 2, QImage::Format_RGB32);
    wide.fill(Qt::black);
    wide.setPixel(0, 0, qRgb(255, 0, 0));
    // A clockwise quarter turn moves (x, y) of the 4 x 2 image to (1 - y, x), so the red corner at
    // (0, 0) lands at (1, 0).
    const QImage turned = ApplyTransform(wide, 4);  // a quarter turn clockwise
    QCOMPARE(turned.size(), QSize(2, 4));
    QCOMPARE(turned.pixel(1, 0), qRgb(255, 0, 0));
    QCOMPARE(ApplyTransform(wide, 1).pixel(3, 0), qRgb(255, 0, 0));  // mirrored left-right
  }

  void OrientationAndRotateCommands() {
    lx::test::TempDir dir;
    const std::string six = dir.File("six.jpg");
    const std::string two = dir.File("two.jpg");
    lx::test::WritePhoto(six, {.width = 80, .height = 60, .orientation = 6});
    lx::test::WritePhoto(two, {.width = 80, .height = 60, .orientation = 2});
    CPictureBox box;
    box.resize(200, 200);

    // Orientation 6 turns the 80 x 60 photo into a 60 x 80 render with transform 4. No rotate
    // command is left pending once it has been set from the file.
    QVERIFY(box.SetPicture(six, kPictureExifOrientation, 2, true));
    QCOMPARE(box.RenderedImage().size(), QSize(60, 80));
    QCOMPARE(box.Transform(), 4);
    QCOMPARE(QString::fromStdString(box.TransformText()), QString("Rotation by 90 Degrees"));
    QCOMPARE(box.PendingCommand(), 0);
    // Rotate left once: back to the picture as stored.
    QVERIFY(box.SetPicture(kPictureBoxCurrentFile, kPictureRotateLeft, 2, false));
    QCOMPARE(box.RenderedImage().size(), QSize(80, 60));
    QCOMPARE(box.Transform(), 0);
    // Rotations accumulate until a reset.
    for (int i = 0; i < 2; ++i) {
      // Rendering after each command lets each right turn be applied before the next one. From
      // transform 0, two right turns reach 8.
      box.SetPicture(kPictureBoxCurrentFile, kPictureRotateRight, 2, false);
      box.RenderedImage();
    }
    QCOMPARE(box.Transform(), 8);
    // Keep orientation: shown as stored.
    QVERIFY(box.SetPicture(six, 0, 2, true));
    QCOMPARE(box.RenderedImage().size(), QSize(80, 60));
    // A mirrored orientation is not taken in the preview.
    QVERIFY(box.SetPicture(two, kPictureExifOrientation, 2, true));
    box.RenderedImage();
    QCOMPARE(box.Transform(), 0);
  }

  void FittedPaintAndMissingFile() {
    lx::test::TempDir dir;
    const std::string photo = dir.File("wide.jpg");
    lx::test::WritePhoto(photo, {.width = 800, .height = 600});
    CPictureBox box;
    box.resize(400, 300);
    QVERIFY(box.SetPicture(photo, 0, 2, true));
    // grab() forces a paint, which is what sets DrawnRect. An 800 x 600 photo has the same ratio
    // as 4000 x 3000, so it gets the same fitted rect as in Geometry.
    box.grab();
    QCOMPARE(box.DrawnRect(), QRect(3, 2, 394, 296));
    const std::string copy = box.TempCopy();
    QVERIFY(QFile::exists(QString::fromStdString(copy)));

    CapturingLogSink log;
    ScopedLogSink attached(log);
    // A failed load leaves the earlier file and its temporary copy in place. DeleteTempCopy then
    // removes the file and empties the stored path.
    QVERIFY(!box.SetPicture(dir.File("gone.jpg"), 0, 2, true));
    QVERIFY(log.Contains("Unable to Copy Picture to Temporary File: "));
    QCOMPARE(box.CurrentFile(), photo);  // the previous picture stays
    QCOMPARE(box.TempCopy(), copy);
    QVERIFY(box.DeleteTempCopy());
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    QCOMPARE(box.TempCopy(), std::string());
  }

  void CopiesWhatALinkNamesAndNeverWaitsOnAFifo() {
    lx::test::TempDir dir;
    const std::string photo = dir.File("photo.jpg");
    lx::test::WritePhoto(photo, {.width = 64, .height = 48});
    const std::string link = dir.File("link.jpg");
    QVERIFY(::symlink(photo.c_str(), link.c_str()) == 0);
    CPictureBox box;
    // The temporary copy must hold the target's bytes, checked by matching sizes, and must not be
    // another link.
    QVERIFY(box.SetPicture(link, 0, 2, true));
    const QFileInfo copy(QString::fromStdString(box.TempCopy()));
    QVERIFY(copy.exists() && !copy.isSymLink());
    QCOMPARE(copy.size(), QFileInfo(QString::fromStdString(photo)).size());

    // Opening a FIFO for reading would wait for a writer forever.
    const std::string fifo = dir.File("fifo.jpg");
    QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0);
    CapturingLogSink log;
    ScopedLogSink attached(log);
    // The FIFO load has to fail and log rather than block. The current file stays the link from
    // before.
    QVERIFY(!box.SetPicture(fifo, 0, 2, true));
    QVERIFY(log.Contains("Unable to Copy Picture to Temporary File: "));
    QCOMPARE(box.CurrentFile(), link);
    QVERIFY(box.DeleteTempCopy());
  }

  void PreviewPane() {
    lx::test::TempDir dir;
    const std::string photo = dir.File("p.jpg");
    lx::test::WritePhoto(photo, {.width = 120, .height = 90, .orientation = 6});
    CDockablePreview preview;
    preview.resize(300, 500);
    // The three zeros are the times. A zero time shows "Undefined" in the first time field.
    QVERIFY(preview.ShowFile(photo, kPictureExifOrientation, 2, 0, 0, 0));
    QCOMPARE(preview.Attributes()->title(), QStringLiteral(" Image Attributes, Exif && IPTC MetaData "));
    QVERIFY(preview.Attributes()->Model()->rowCount() == 3);
    QCOMPARE(preview.TimeField(0)->text(), QStringLiteral("Undefined"));  // 1 January 1970
    // A row picked shows its description under the grid.
    const QModelIndex attributes = preview.Attributes()->Model()->index(0, 0);
    // The child at row 1 under the first attribute row is the one whose description the next check
    // expects.
    preview.Attributes()->Tree()->setCurrentIndex(preview.Attributes()->Model()->index(1, 0, attributes));
    QVERIFY(
        preview.Attributes()->DescriptionArea()->text().contains("Specifies the Date and Time the File was Created"));
    preview.Picture()->RenderedImage();
    // The file's orientation already gave transform 4, so one right turn brings it to 8.
    preview.RotateRightButton()->click();
    preview.Picture()->RenderedImage();
    QCOMPARE(preview.Picture()->Transform(), 8);
    preview.show();
    SaveScreenshot(&preview, "rename_view_preview_pane");
    // A file that cannot be read: a beep, and the grid keeps what it showed.
    lx::test::ScriptedPrompts prompts;
    preview.prompts = &prompts;
    // A failed ShowFile beeps once and keeps the grid rows it had. Only ResetPreview clears them
    // and puts back the resource picture.
    QVERIFY(!preview.ShowFile(dir.File("gone.jpg"), kPictureExifOrientation, 2, 0, 0, 0));
    QCOMPARE(prompts.beeps, 1);
    QCOMPARE(preview.Attributes()->Model()->rowCount(), 3);
    preview.ResetPreview();
    QCOMPARE(preview.Picture()->Source(), int(CPictureBox::SourceResource));
    QCOMPARE(preview.Attributes()->Model()->rowCount(), 0);
    for (int i = 0; i < 3; ++i) QCOMPARE(preview.TimeField(i)->text(), QStringLiteral("N/A"));
  }

  void Thumbnails() {
    lx::test::TempDir dir;
    const std::string portrait = dir.File("portrait.jpg");
    const std::string turned = dir.File("turned.jpg");
    const std::string withThumb = dir.File("thumb.jpg");
    lx::test::WritePhoto(portrait, {.width = 300, .height = 400});
    lx::test::WritePhoto(turned, {.width = 400, .height = 300, .orientation = 6});
    lx::test::WritePhoto(withThumb, {.width = 200, .height = 150, .embedThumbnail = true});

    // Portrait: about 56 x 75 centred on the grey square.
    QImage image = MakeThumbnailImage({portrait, ThumbnailHighRes, 0, {}});
    QCOMPARE(image.size(), QSize(75, 75));
    QVERIFY(IsGrey(image.pixel(2, 37)));
    QVERIFY(IsGrey(image.pixel(72, 37)));
    QVERIFY(!IsGrey(image.pixel(37, 37)) || !IsGrey(image.pixel(37, 5)));
    QVERIFY(!IsGrey(image.pixel(12, 37)));
    // Orientation 6 turns the landscape picture upright: grey bands left and right.
    image = MakeThumbnailImage({turned, ThumbnailHighRes, ExifOrientationToTransform(6), {}});
    QVERIFY(IsGrey(image.pixel(2, 37)));
    QVERIFY(!IsGrey(image.pixel(37, 2)));

    const OpenedPhoto opened = OpenPhoto(withThumb);
    const std::string embedded = EmbeddedThumbnail(opened);
    QVERIFY(!embedded.empty());
    // Raw mode builds a thumbnail only from embedded bytes. With none given it returns a null
    // image, as it does for a missing file.
    QVERIFY(!MakeThumbnailImage({withThumb, ThumbnailRaw, 1, embedded}).isNull());
    QVERIFY(MakeThumbnailImage({portrait, ThumbnailRaw, 1, {}}).isNull());
    QVERIFY(MakeThumbnailImage({dir.File("none.jpg"), ThumbnailHighRes, 1, {}}).isNull());

    // The decoder's own scaling: never more than needed, never under the asked side.
    const QImage scaled = DecodeJpegScaled(lx::test::MakeJpegBytes(1600, 1200), 150);
    QCOMPARE(scaled.size(), QSize(200, 150));
  }
};

// Each call returns a newly allocated PictureTest.
QObject* MakePictureTest() { return new PictureTest; }

}  // namespace lx::gui::test

#include "picture_test.moc"
