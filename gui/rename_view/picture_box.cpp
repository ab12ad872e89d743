/*
 * Shows a photo by first copying it to a fresh temporary file, then decoding that copy at every
 * paint. HEIC and RAW go through their own decoders, with the result cached per copy; other
 * formats go through Qt's readers; videos and empty states are shown as drawn pictures. SetPicture
 * or ShowVideo records the source, the file, a pending command and the display mode. The next
 * LoadAndTransform folds the pending command into the accumulated transform and applies it, and
 * paintEvent places the result according to the display mode. CDockablePreview wraps the box with
 * rotate buttons, which resend the current file with a quarter-turn command, and with a time and
 * metadata grid that ShowFile fills.
 */
#include "rename_view/picture_box.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/log.h"
#include "base/prompts.h"
#include "common/metadata_grid.h"
#include "imaging/embedded_previews.h"
#include "imaging/image_attributes.h"
#include "platform/file_ops.h"
#include "platform/system_error.h"
#include "rename_view/film_placeholder.h"
#include "rename_view/heif_picture.h"
#include "rename_view/picture_transform.h"

namespace lx::gui {

// SetPicture compares paths with this text by value, so any string with the same text means the
// file already shown.
const char* const kPictureBoxCurrentFile = "PictureBox_CurrentFile";

namespace {

// Copies a photo to the free name "to" without ever writing over a file: the
// platform's copy refuses a taken name. A link to a photo is listed as the
// photo, so the copy is made from the file the link names. 0 or an errno.
int CopyToFreeName(const std::string& from, const std::string& to) {
  // realpath allocates the resolved name with malloc, hence std::free as the deleter. A null
  // result means the path, or a link in it, could not be resolved, and errno says why.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(from.c_str(), nullptr), &std::free);
  if (!resolved) return errno;
  return CopyFileNoReplace(resolved.get(), to);
}

// This 320 x 240 outline picture is what ShowPlaceholder shows, and what a new pane starts with.
// Display mode 2 fits it to the control.
QImage Placeholder() {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter painter(&image);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 6));
  painter.drawRect(40, 40, 240, 160);
  painter.drawEllipse(QPoint(110, 95), 18, 18);
  painter.drawLine(60, 180, 140, 120);
  painter.drawLine(140, 120, 190, 160);
  painter.drawLine(190, 160, 220, 140);
  painter.drawLine(220, 140, 260, 180);
  return image;
}

}  // namespace

CPictureBox::CPictureBox(QWidget* parent) : QWidget(parent) {
  setMinimumSize(80, 60);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CPictureBox::~CPictureBox() { DeleteTempCopy(); }

bool CPictureBox::SetPicture(const std::string& path, int command, int displayMode, bool reset) {
  // The rotate buttons pass kPictureBoxCurrentFile, so each rotation copies the same original
  // again instead of reusing the existing copy.
  const std::string file = path == kPictureBoxCurrentFile ? currentFile_ : path;
  // Videos branch off here, before any temporary copy is made.
  if (FormatOfFile(file) == PictureFormat::Video) return ShowVideo(file, displayMode);
  // The new copy is made first: when it fails, the picture shown stays as it was.
  const QString tempFolder = QDir::tempPath();
  struct stat st {};
  // errno can still be 0 when the path is empty or names something other than a folder, so ENOENT
  // is reported in that case.
  if (tempFolder.isEmpty() || ::stat(tempFolder.toStdString().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    LogFormat("Unable to Get Temporary Path: %s", SystemErrorText(errno == 0 ? ENOENT : errno).c_str());
    return false;
  }
  std::string name = tempFolder.toStdString() + "/LXXXXXXX";
  // mkstemp replaces the trailing Xs in place, which is why the string's writable data is passed;
  // it also creates the file.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    LogFormat("Unable to Get Temporary File Name: %s", SystemErrorText(errno).c_str());
    return false;
  }
  // The name is reserved only to be unique; the copy then takes it while it is free.
  ::close(fd);
  ::unlink(name.c_str());
  // On failure nothing below runs: the previous copy, file, command and transform all stay as they
  // were.
  if (const int error = CopyToFreeName(file, name); error != 0) {
    LogFormat("Unable to Copy Picture to Temporary File: %s", SystemErrorText(error).c_str());
    return false;
  }
  // Earlier copies are not needed once a new one is made.
  DeleteTempCopy();
  tempCopy_ = name;
  source_ = SourceFile;
  film_ = false;
  currentFile_ = file;
  // The command waits for the next decode, where TakePendingCommand folds it in and clears it.
  pending_ = command;
  // Rotations pass reset false, so each quarter turn adds to the turns already made; a new file
  // starts from 0.
  if (reset) transform_ = 0;
  displayMode_ = displayMode;
  update();
  return true;
}

bool CPictureBox::ShowVideo(const std::string& file, int displayMode) {
  // A video is not copied (it may be gigabytes) nor decoded: the film picture stands for it.
  struct stat st {};
  // stat only checks that the video exists. When it fails, the previous picture stays, just as
  // after a failed copy.
  if (::stat(file.c_str(), &st) != 0) {
    LogFormat("Unable to Copy Picture to Temporary File: %s", SystemErrorText(errno).c_str());
    return false;
  }
  DeleteTempCopy();
  source_ = SourceResource;
  film_ = true;
  currentFile_ = file;
  // There is no command and no transform, so the film picture is always drawn upright.
  pending_ = 0;
  transform_ = 0;
  displayMode_ = displayMode;
  update();
  return true;
}

bool CPictureBox::DeleteTempCopy() {
  bool ok = true;
  if (!tempCopy_.empty()) {
    // A copy that is already gone (ENOENT) counts as deleted. The name is cleared even when unlink
    // fails, so a later call does not try that file again.
    if (::unlink(tempCopy_.c_str()) != 0 && errno != ENOENT) {
      LogFormat("Unable to Delete Temporary File %s:  - Reason: %s", tempCopy_.c_str(), SystemErrorText(errno).c_str());
      ok = false;
    }
  }
  tempCopy_.clear();
  return ok;
}

void CPictureBox::ShowPlaceholder() {
  DeleteTempCopy();
  source_ = SourceResource;
  film_ = false;
  transform_ = 0;
  pending_ = 0;
  // Mode 2 is the fitted mode in paintEvent.
  displayMode_ = 2;
  update();
}

void CPictureBox::Clear() {
  DeleteTempCopy();
  source_ = SourceNone;
  currentFile_.clear();
  pending_ = 0;
  transform_ = 0;
  update();
}

QImage CPictureBox::DecodeOther(PictureFormat format) {
  // These decode slowly and whole: one decode serves every paint of this copy.
  if (decodedCopy_ != tempCopy_) {
    decoded_ = QImage();
    if (format == PictureFormat::Heif) {
      decoded_ = DecodeHeifPicture(tempCopy_, 0);
    } else {
      // A RAW file is shown through the largest preview embedded in it. fromRawData does not copy
      // the bytes, and fromData decodes them at once, while preview is still alive.
      const EmbeddedPreview preview = ReadEmbeddedPreview(OpenPhoto(tempCopy_), 0);  // the largest
      decoded_ = QImage::fromData(QByteArray::fromRawData(preview.bytes.data(), preview.bytes.size()));
    }
    decodedCopy_ = tempCopy_;
  }
  return decoded_;
}

QImage CPictureBox::LoadAndTransform(bool fitScaled) {
  QImage image;
  const PictureFormat format = FormatOfFile(currentFile_);
  // The format is taken from currentFile_ because the temporary copy's name carries no extension.
  if (source_ == SourceFile && !tempCopy_.empty() && (format == PictureFormat::Heif || format == PictureFormat::Raw)) {
    image = DecodeOther(format);
    if (image.isNull()) {
      std::string message;
      // access tells a copy that has vanished apart from one the decoder could not read.
      FormatImageStatus(::access(tempCopy_.c_str(), F_OK) == 0 ? kImageUnknownImageFormat : kImageFileNotFound,
                        message);
      LogMessage(message);
      return image;
    }
    // libheif has turned a HEIC already: its Exif orientation is not applied again.
    if (pending_ == kPictureExifOrientation && format == PictureFormat::Heif) pending_ = 0;
    return TakePendingCommand(image);
  }
  if (source_ == SourceFile && !tempCopy_.empty()) {
    QImageReader reader(QString::fromStdString(tempCopy_));
    reader.setAutoTransform(false);  // the transform below is ours
    // Fitting never needs more than the control's size: let the decoder scale.
    const QSize full = reader.size();
    // The decoder scales only in fit mode, and only when the picture is over twice the control's
    // size both ways. For example, a 6000 x 4000 photo in a 400 x 300 control gives side 400,
    // which KeepAspectRatioByExpanding turns into 600 x 400. That still covers the control after a
    // quarter turn, as 400 x 600.
    if (fitScaled && displayMode_ == 2 && full.isValid() && full.width() > 2 * width() &&
        full.height() > 2 * height() && width() > 0 && height() > 0) {
      const int side = std::max(width(), height());
      reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    }
    image = reader.read();
    if (image.isNull()) {
      const int status = reader.error() == QImageReader::FileNotFoundError        ? kImageFileNotFound
                         : reader.error() == QImageReader::UnsupportedFormatError ? kImageUnknownImageFormat
                                                                                  : kImageGenericError;
      std::string message;
      FormatImageStatus(status, message);
      LogMessage(message);
      return image;
    }
    return TakePendingCommand(image);
  }
  // With no file, a video gets the film picture and anything else gets the outline picture.
  // SourceNone falls through to a null image, which paintEvent fills with the background.
  if (source_ == SourceResource) return film_ ? FilmPlaceholder(240) : Placeholder();
  return image;
}

QImage CPictureBox::TakePendingCommand(const QImage& image) {
  if (pending_ == kPictureExifOrientation) {
    // The orientation is read from the temporary copy, the same file that was decoded.
    const OpenedPhoto photo = OpenPhoto(tempCopy_);
    CRenameFileData data;
    if (photo.Ok()) ReadExifData(&photo, data);
    const TransformCode code = data.Orientation;  // already the transform code
    // Only turns are taken here; mirrored orientations stay as stored.
    if (code == 4 || code == 8 || code == 12) transform_ = (transform_ + code) % 16;
  } else if (pending_ == 4 || pending_ == 8 || pending_ == 12) {
    transform_ = (transform_ + pending_) % 16;
  }
  // The command is cleared so the next paint does not turn the picture again.
  pending_ = 0;
  transformText_ = TransformCodeText(transform_);
  return ApplyTransform(image, transform_);
}

// This goes through the same path as a paint, so calling it uses up the pending command.
QImage CPictureBox::RenderedImage() { return LoadAndTransform(); }

// fitScaled false decodes at full size, whatever the control's size.
QImage CPictureBox::ShownPicture() { return source_ == SourceFile ? LoadAndTransform(false) : QImage(); }

void CPictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor background = palette().color(QPalette::Window);
  // Every paint decodes the copy again, except HEIC and RAW, which are cached, and then applies
  // the whole transform.
  QImage image = LoadAndTransform();
  drawnRect_ = QRect();
  drawnImageSize_ = QSize();
  if (image.isNull()) {
    painter.fillRect(rect(), background);
    return;
  }
  // Sizes are those of the full picture, even when it was decoded smaller.
  QSize full = image.size();
  if (source_ == SourceFile) {
    QImageReader reader(QString::fromStdString(tempCopy_));
    if (reader.size().isValid()) {
      full = reader.size();
      // Bit 2 is set after a quarter turn (4 or 12, but not 8), so the stored width and height
      // swap places.
      if ((transform_ >> 2) & 1) full.transpose();
    }
  }
  drawnImageSize_ = full;
  QRect target;
  switch (displayMode_) {
    case 1:
      // Mode 1 centres the picture at its natural size. When the picture is larger than the
      // control, the offsets go negative and it is cropped evenly on both sides.
      target = QRect(QPoint((width() - full.width()) / 2, (height() - full.height()) / 2), full);
      break;
    case 2:
      // Mode 2 fits the picture inside the control. Any other mode draws it at natural size from
      // the top-left corner.
      target = FitPictureRect(full.width(), full.height(), width(), height());
      break;
    default:
      target = QRect(QPoint(0, 0), full);
      break;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // drawImage scales the image, which may have been decoded smaller, into the full-size target.
  painter.drawImage(target, image);
  drawnRect_ = target;
  // Only the area around the picture is filled, so the picture is never painted over.
  QRegion rest(rect());
  rest -= target;
  for (const QRect& r : rest) painter.fillRect(r, background);
}

CDockablePreview::CDockablePreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Image Preview ", this);
  auto* groupLayout = new QVBoxLayout(group);
  picture_ = new CPictureBox(group);
  groupLayout->addWidget(picture_, 1);
  auto* buttons = new QHBoxLayout;
  rotateLeft_ = new QToolButton(group);
  rotateLeft_->setIcon(QIcon::fromTheme("object-rotate-left", style()->standardIcon(QStyle::SP_ArrowBack)));
  rotateLeft_->setToolTip("Rotate Left");
  rotateRight_ = new QToolButton(group);
  rotateRight_->setIcon(QIcon::fromTheme("object-rotate-right", style()->standardIcon(QStyle::SP_ArrowForward)));
  rotateRight_->setToolTip("Rotate Right");
  buttons->addStretch();
  buttons->addWidget(rotateLeft_);
  buttons->addWidget(rotateRight_);
  buttons->addStretch();
  groupLayout->addLayout(buttons);
  // The picture group and the attribute grid share the pane's height in a 2 to 3 ratio.
  layout->addWidget(group, 2);
  grid_ = new CMetaDataGrid(QStringLiteral(" Image Attributes, Exif && IPTC MetaData "), this);
  auto* timesForm = new QFormLayout;
  const char* const timeLabels[3] = {"Created: ", "Modified: ", "Last Accessed: "};
  for (int i = 0; i < 3; ++i) {
    times_[i] = new QLabel(grid_);
    times_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    timesForm->addRow(QString::fromUtf8(timeLabels[i]), times_[i]);
  }
  // The time rows are inserted at index 0, above the grid's own rows.
  static_cast<QVBoxLayout*>(grid_->layout())->insertLayout(0, timesForm);
  // The group's caption shows whole even in the pane's narrowest width.
  grid_->setMinimumWidth(grid_->fontMetrics().horizontalAdvance(grid_->title()) + 24);
  layout->addWidget(grid_, 3);
  connect(rotateLeft_, &QToolButton::clicked, this, &CDockablePreview::RotateLeft);
  connect(rotateRight_, &QToolButton::clicked, this, &CDockablePreview::RotateRight);
  setMinimumWidth(250);
  // The pane starts with "N/A" times, an empty grid and the outline picture.
  ResetPreview();
}

bool CDockablePreview::ShowFile(const std::string& path, int command, int displayMode, TimeT created, TimeT modified,
                                TimeT accessed) {
  errorText_.clear();
  // The attributes are read from the original path, not from the temporary copy.
  ImageAttributes attributes = FillImageAttributes(path, created, modified, accessed);
  if (attributes.filled) {
    times_[0]->setText(QString::fromStdString(attributes.createdText));
    times_[1]->setText(QString::fromStdString(attributes.modifiedText));
    times_[2]->setText(QString::fromStdString(attributes.accessedText));
    grid_->SetGrid(std::move(attributes.grid));
  } else if (prompts) {
    prompts->Beep();  // the file cannot be read: the grid keeps what it showed
  } else {
    QApplication::beep();
  }
  // reset true means a new file starts with no turns, so the command given here becomes its first
  // turn.
  const bool ok = picture_->SetPicture(path, command, displayMode, true);
  if (!ok) errorText_ = "Unable to Copy Picture to Temporary File: " + path;
  return ok;
}

void CDockablePreview::ResetPreview() {
  for (QLabel* field : times_) field->setText(QStringLiteral("N/A"));
  grid_->SetGrid({});
  picture_->ShowPlaceholder();
}

void CDockablePreview::RotateLeft() {
  // Only a copied file can turn; the outline and film pictures ignore the buttons. A left turn is
  // command 12, shown fitted, and adds to the turns already made.
  if (picture_->Source() == CPictureBox::SourceFile) picture_->SetPicture(kPictureBoxCurrentFile, 12, 2, false);
}

void CDockablePreview::RotateRight() {
  // A right turn is command 4, handled the same way as a left turn.
  if (picture_->Source() == CPictureBox::SourceFile) picture_->SetPicture(kPictureBoxCurrentFile, 4, 2, false);
}

}  // namespace lx::gui
