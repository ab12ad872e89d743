// The rename view as a newcomer meets it: the preview follows a mouse click,
// renamed rows take the Renamed colour, Enter applies the typed mask and a
// mask with a folder separator is refused at once; the requests and the
// outline of a run say what the user needs to know.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <filesystem>

#include "common/message_boxes.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename/run/rename_path.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "rename_view_world.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

// Three photos taken a day apart, so that every new name differs.
template <typename World>
struct HabitsFixture : World {
  HabitsFixture() {
    lx::test::WritePhoto(this->photos.File("IMG_0001.jpg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:01 10:00:00"});
    lx::test::WritePhoto(this->photos.File("IMG_0002.jpg"),
                         {.width = 90, .height = 120, .dateTimeOriginal = "2021:06:02 11:00:00"});
    lx::test::WritePhoto(this->photos.File("IMG_0003.jpg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:03 12:00:00"});
    this->view->resize(900, 600);
  }
};

QString NewName(CRenameFileView& view, int row) {
  return QString::fromStdString(view.Model().Rows()[static_cast<size_t>(row)].data.NewName);
}

}  // namespace

class ViewHabitsTest : public QObject {
  Q_OBJECT

 private slots:
  void PreviewFollowsAMouseClick() {
    HabitsFixture<RenameViewWorld> f;
    f.StartListed();
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    CRenameFileListCtrl* list = f.view->List();
    for (int row : {2, 1}) {
      const QRect cell = list->visualRect(list->model()->index(row, 1));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      QCOMPARE(f.view->CurrentRow(), row);
      QCOMPARE(f.preview->Picture()->CurrentFile(), f.photos.File(row == 2 ? "IMG_0003.jpg" : "IMG_0002.jpg"));
    }
    SaveScreenshot(f.view.get(), "CRenameFileView_clicked");
  }

  void BackupRenamedRowsTakeTheRenamedColour() {
    HabitsFixture<RenameViewWorld> f;
    f.StartListed();
    fs::create_directory(f.photos.File("Backup"));
    f.engine.SetRenameType(BackupRename);
    f.engine.SetRenamePath(f.photos.Slash() + "Backup/");
    QVERIFY(f.view->RefreshList(RunRenameAll));
    QVERIFY(fs::exists(f.photos.File("2021-06-01 10-00-00.jpg")));
    auto* table = f.view->List()->TableModel();
    const QColor renamed = f.view->ListColor(kColorRenamed);
    QVERIFY(renamed != f.view->ListColor(kColorListed));
    for (int row = 0; row < 3; ++row)
      for (int column : {0, 1})
        QCOMPARE(table->data(table->index(row, column), Qt::ForegroundRole).value<QColor>(), renamed);
    SaveScreenshot(f.view.get(), "CRenameFileView_backup_renamed");
  }

  void EnterAppliesTheMaskAndASeparatorIsRefused() {
    HabitsFixture<RenameViewWorld> f;
    f.StartListed();
    QLineEdit* edit = f.view->MaskBox()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "Trip %m-%d");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(NewName(*f.view, 0), QString("Trip 06-01.jpg"));
    // A '/' would make every rename fail: the mask is refused before any name changes.
    edit->clear();
    QTest::keyClicks(edit, "%Y/%m");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(NewName(*f.view, 0), QString("Trip 06-01.jpg"));
    QVERIFY(!f.prompts.messages.empty());
    QCOMPARE(QString::fromStdString(f.prompts.messages.back()),
             QString("Invalid Character '/' Found in Mask: %Y/%m ... Unable to Apply Renaming Mask !!!"));
    QVERIFY(!f.view->RefreshList(RunRenameAll));
    QVERIFY(fs::exists(f.photos.File("IMG_0001.jpg")));
  }

  // A folder typed or pasted in the source path is listed as a tree click lists
  // it, and the keyboard stays where the user typed.
  void TypedSourceFolderIsListed() {
    HabitsFixture<RenameViewWorld> f;
    lx::test::WritePhoto(f.outside.File("DSC_0100.jpg"), {.dateTimeOriginal = "2022:01:02 03:04:05"});
    f.StartListed();
    f.view->show();
    QVERIFY(QTest::qWaitForWindowActive(f.view.get()));
    QLineEdit* source = f.view->SourcePathField();
    source->setFocus();
    source->clear();
    QTest::keyClicks(source, QString::fromStdString(f.outside.Path()));
    QTest::keyClick(source, Qt::Key_Return);
    QCOMPARE(f.engine.SourcePath(), f.outside.Slash());
    QCOMPARE(f.view->Model().RowCount(), 1);
    QCOMPARE(NewName(*f.view, 0), QString("2022-01-02 03-04-05.jpg"));
    QCOMPARE(f.view->focusWidget(), static_cast<QWidget*>(source));
    // No such folder: said so, and the listed source stays.
    source->setText("/no/such/folder");
    QTest::keyClick(source, Qt::Key_Return);
    QCOMPARE(f.engine.SourcePath(), f.outside.Slash());
    QCOMPARE(source->text(), QString::fromStdString(f.outside.Slash()));
    QVERIFY(!f.prompts.messages.empty());
    QCOMPARE(QString::fromStdString(f.prompts.messages.back()),
             QString("Unable to Find Folder '/no/such/folder' !!! The Source Path is Unchanged ..."));
    f.view->Thumbnails().WaitForAll();
  }

  // With no backup folder yet, the request names the command that chooses one.
  void BackupFolderRequestNamesTheBrowseCommand() {
    HabitsFixture<RenameViewDialogWorld> f;
    f.StartListed();
    f.engine.SetRenameType(BackupRename);
    f.engine.SetRenamePath(f.photos.Slash() + "Backup/");
    QString body;
    WhenModalShown([&body](QWidget* modal) {
      auto* box = qobject_cast<CRichTextMsgDlg*>(modal);
      if (!box) return;
      SaveScreenshot(box, "CRichTextMsgDlg_backup_folder");
      body = box->Body()->toPlainText();
      QTest::mouseClick(box->SecondButton(), Qt::LeftButton);
      if (box->isVisible()) box->reject();
    });
    f.view->RefreshList(RunRenameAll);
    QVERIFY2(body.contains("by clicking on the Ribbon Button 'Browse Backup or Target Dir'"), qPrintable(body));
    QVERIFY(!fs::exists(f.photos.File("Backup")));
    QVERIFY(fs::exists(f.photos.File("IMG_0001.jpg")));
  }

  // A run that renamed nothing says how many rows failed and why.
  void OutlineCountsRefusedRowsWithTheFirstReason() {
    HabitsFixture<RenameViewDialogWorld> f;
    fs::remove(f.photos.File("IMG_0002.jpg"));
    fs::remove(f.photos.File("IMG_0003.jpg"));
    f.StartListed();
    f.view->MaskBox()->setEditText("%FE");  // no title: the name ".jpg" is refused
    QString body;
    WhenModalShown([&body](QWidget* modal) {
      auto* box = qobject_cast<CShowRenameMsgDlg*>(modal);
      if (!box) return;
      SaveScreenshot(box, "CShowRenameMsgDlg_refused");
      body = box->Body()->toPlainText();
      QTest::mouseClick(box->OkButton(), Qt::LeftButton);
      if (box->isVisible()) box->reject();
    });
    f.view->RefreshList(RunRenameAll);
    QVERIFY2(body.contains("Number of Files Renamed: 0"), qPrintable(body));
    QVERIFY2(body.contains("Number of Files Not Renamed: 1"), qPrintable(body));
    QVERIFY2(body.contains("First Reason: IMG_0001.jpg: Invalid New File Name '.jpg' (Empty File Title)"),
             qPrintable(body));
    QVERIFY(fs::exists(f.photos.File("IMG_0001.jpg")));
  }
};

QObject* MakeViewHabitsTest() { return new ViewHabitsTest; }

}  // namespace lx::gui::test

#include "view_habits_test.moc"
