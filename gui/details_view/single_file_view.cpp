/*
 * Builds and runs the photo details view: read-only name and path fields over a splitter holding a
 * picture box and a metadata grid, plus a command table for the ribbon. OpenFile only stores the
 * path; ShowCurrentFile, run at once when the view is visible and otherwise on show, loads the
 * picture, the fields and the grid. The owner sets the callback members, and each one is tested
 * before it is called. Stepping and closing leave through canStep/step and the CloseRequested
 * signal; changes end in UpdateCommandStates, which refreshes the commands and emits
 * CommandStatesChanged.
 */
#include "details_view/single_file_view.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "base/log.h"
#include "common/image_clipboard.h"
#include "common/metadata_grid.h"
#include "imaging/date_taken_details.h"
#include "imaging/exif_details.h"
#include "imaging/trip_time_zone.h"
#include "rename_view/picture_box.h"

namespace lx::gui {

namespace {
// Every SetPicture call in this file passes this same display mode.
constexpr int kFitted = 2;

QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  // With click focus only, Tab does not move into the fields, so the view keeps the step keys.
  field->setFocusPolicy(Qt::ClickFocus);
  return field;
}
}  // namespace

CSingleFileView::CSingleFileView(QWidget* parent) : QWidget(parent) {
  setObjectName("CSingleFileView");
  setMinimumWidth(600);
  // StrongFocus lets the view itself hold focus, so keyPressEvent receives the step keys;
  // showEvent then gives it focus.
  setFocusPolicy(Qt::StrongFocus);
  BuildForm();
  BuildCommands();
}

void CSingleFileView::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  auto* names = new QGridLayout;
  names->addWidget(new QLabel(QStringLiteral("File Name: "), this), 0, 0);
  fileName_ = ReadOnlyField(this, "FileNameField");
  names->addWidget(fileName_, 0, 1);
  names->addWidget(new QLabel(QStringLiteral("File Path:"), this), 1, 0);
  filePath_ = ReadOnlyField(this, "FilePathField");
  names->addWidget(filePath_, 1, 1);
  outer->addLayout(names);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* pictureGroup = new QGroupBox(QStringLiteral(" Image "), splitter);
  auto* pictureLayout = new QVBoxLayout(pictureGroup);
  picture_ = new CPictureBox(pictureGroup);
  picture_->setObjectName("DetailsPicture");
  pictureLayout->addWidget(picture_);
  grid_ = new CMetaDataGrid(QStringLiteral(" Image MetaData "), splitter);
  splitter->addWidget(pictureGroup);
  splitter->addWidget(grid_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  outer->addWidget(splitter, 1);
  // The grid would take the step keys for itself.
  grid_->Tree()->installEventFilter(this);
}

void CSingleFileView::BuildCommands() {
  using C = DetailsCommand;
  using Row = CommandSpec<DetailsCommand>;
  const QColor blue(0x2E, 0x6D, 0xB4), grey(0x70, 0x70, 0x70);
  // Rotation needs a picture loaded from a file; both rotate rows share this test.
  auto shown = [this] { return picture_->Source() == CPictureBox::SourceFile; };
  commands_.AddAll({
      Row(C::RotateLeft, "Rotate Left")
          .Icon(DrawnLook("object-rotate-left", blue, "↺"))
          .Runs([this] { RotateLeft(); })
          .EnabledWhen(shown)
          .Tip("Turns the picture a quarter turn to the left."),
      Row(C::RotateRight, "Rotate Right")
          .Icon(DrawnLook("object-rotate-right", blue, "↻"))
          .Runs([this] { RotateRight(); })
          .EnabledWhen(shown)
          .Tip("Turns the picture a quarter turn to the right."),
      Row(C::CopyImage, "Copy Image to Clipboard")
          .Icon(DrawnLook("edit-copy", blue, "C"))
          .Runs([this] { CopyImage(); })
          .EnabledWhen([this] { return !file_.empty(); })
          .Tip("Copies the picture, as stored in the file, and the file itself to the clipboard."),
      Row(C::PreviousPhoto, "Display Previous Photo")
          .Icon(DrawnLook("go-previous", blue, "<"))
          .Runs([this] { PreviousPhoto(); })
          .EnabledWhen([this] { return canStep && canStep(-1); })
          .Tip("Shows the details of the previous photo of the list (Left or Page Up)."),
      Row(C::NextPhoto, "Display Next Photo")
          .Icon(DrawnLook("go-next", blue, ">"))
          .Runs([this] { NextPhoto(); })
          .EnabledWhen([this] { return canStep && canStep(+1); })
          .Tip("Shows the details of the next photo of the list (Right or Page Down)."),
      Row(C::Close, "Close Details View")
          .Icon(DrawnLook("window-close", grey, "×"))
          .Runs([this] { emit CloseRequested(); })
          .Tip("Returns to the list of files to rename (Escape)."),
  });
  // Sets the first enabled states once all rows exist; with no file open yet, Copy starts
  // disabled.
  UpdateCommandStates();
}

void CSingleFileView::OpenFile(const std::string& path) {
  file_ = path;
  // A hidden view only stores the path; showEvent shows the file later.
  if (isVisible()) ShowCurrentFile();
  UpdateCommandStates();
}

void CSingleFileView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each show reloads the file, so a file opened while the view was hidden, or a changed rotation
  // option, takes effect.
  ShowCurrentFile();
  setFocus();
}

void CSingleFileView::ShowCurrentFile() {
  // A missing or non-regular file leaves the previous picture, fields and grid as they are and
  // only repaints.
  if (file_.empty() || !QFileInfo(QString::fromStdString(file_)).isFile()) {
    update();
    UpdateCommandStates();
    return;
  }
  // Without an autoRotate callback, the picture is turned by its Exif orientation.
  const bool rotate = autoRotate ? autoRotate() : true;
  picture_->SetPicture(file_, rotate ? kPictureExifOrientation : 0, kFitted, true);
  LogMessage("View File Details: " + file_);
  FileDetails details = ShowFileDetails(file_);
  fileName_->setText(QString::fromStdString(details.fileName));
  const std::string location = deviceLocation ? deviceLocation() : std::string();
  // A device object's copy shows the device location in place of its local folder.
  filePath_->setText(QString::fromStdString(location.empty() ? details.folderPath : location));
  // Putting the cursor at 0 shows the start of long names and paths.
  fileName_->setCursorPosition(0);
  filePath_->setCursorPosition(0);
  // The grid is replaced only when ShowFileDetails built one; otherwise the previous grid stays.
  if (details.gridBuilt) {
    std::string zoneMessage;
    // The date-taken group gets the list's clock correction and trip zone, or a default correction
    // and an empty zone name when those callbacks are unset.
    const auto zone = ReadTripZone(tripZone ? tripZone() : std::string(), zoneMessage);
    AddDateTakenGroup(details.grid, file_, clockCorrection ? clockCorrection() : ClockCorrection{}, zone);
    grid_->SetGrid(std::move(details.grid));
  }
  UpdateCommandStates();
}

void CSingleFileView::ReshowPicture() {
  if (picture_->Source() != CPictureBox::SourceFile) return;
  const bool rotate = autoRotate ? autoRotate() : true;
  // This is the same call as in ShowCurrentFile, but made on the box's current file, so only the
  // rotation choice is applied again.
  picture_->SetPicture(kPictureBoxCurrentFile, rotate ? kPictureExifOrientation : 0, kFitted, true);
}

void CSingleFileView::RotateLeft() {
  // This does nothing unless a file's picture is shown, which matches the command's enabled state.
  if (picture_->Source() == CPictureBox::SourceFile)
    picture_->SetPicture(kPictureBoxCurrentFile, kPictureRotateLeft, kFitted, false);
}

void CSingleFileView::RotateRight() {
  if (picture_->Source() == CPictureBox::SourceFile)
    picture_->SetPicture(kPictureBoxCurrentFile, kPictureRotateRight, kFitted, false);
}

void CSingleFileView::CopyImage() {
  // ShownPicture() and the file path are passed to the clipboard helper; a failure is only logged.
  if (!file_.empty() && !CopyImageToClipboard(picture_->ShownPicture(), file_))
    LogMessage("Unable to Copy Picture to Clipboard: " + file_);
}

void CSingleFileView::StepPhoto(int delta) {
  // At either end of the list nothing happens.
  if (!canStep || !step || !canStep(delta)) return;
  step(delta);
  // States are refreshed after the step, so previous and next match the new position.
  UpdateCommandStates();
}

void CSingleFileView::UpdateCommandStates() {
  // Before BuildCommands fills the table there is nothing to refresh or report.
  if (commands_.IsEmpty()) return;
  commands_.Refresh();
  emit CommandStatesChanged();
}

bool CSingleFileView::HandleKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      PreviousPhoto();
      return true;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      NextPhoto();
      return true;
    case Qt::Key_Escape:
      emit CloseRequested();
      return true;
    default:
      return false;
  }
}

void CSingleFileView::keyPressEvent(QKeyEvent* event) {
  // Only unmodified keys belong to the view; keys such as Ctrl+Left go on to the base class.
  if (event->modifiers() == Qt::NoModifier && HandleKey(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool CSingleFileView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The grid tree's unmodified step keys and Escape are handled here and filtered out; every
    // other key reaches the tree.
    if (key->modifiers() == Qt::NoModifier && HandleKey(key->key())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lx::gui
