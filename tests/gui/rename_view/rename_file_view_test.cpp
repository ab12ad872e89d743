// The rename view driven as a user would: a folder listed with thumbnails, a
// mask applied, files renamed; its commands' enable rules, previous and next,
// thumbnail modes, colours, the context menu and the three dialogs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/log.h"
#include "common/modal_hook.h"
#include "dialogs/keywords/select_keyword_dlg.h"
#include "dialogs/keywords/set_kbd_free_entry_dlg.h"
#include "dialogs/rename/img_read_progress_dlg.h"
#include "dialogs/rename/set_rename_path_dlg.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/times.h"
#include "rename/run/rename_path.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "rename_view_tests.h"
#include "rename_view_world.h"
#include "scripted_prompts.h"
#include "storage/database.h"
#include "storage/settings_store.h"
#include "storage/sqlite.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

// A view over a folder of three photos.
struct ViewFixture : RenameViewWorld {
  // Writes three photos whose capture times fall a day apart, and the later checks rely on each of
  // them. Only IMG_0002 embeds a thumbnail, so the raw thumbnail mode yields exactly one. IMG_0003
  // carries orientation 6, so previewing row 2 logs a 90-degree rotation. The 2021:06:01 10:00:00
  // stamp is the one the default mask turns into "2021-06-01 10-00-00.jpg".
  ViewFixture() {
    lx::test::WritePhoto(photos.File("IMG_0001.jpg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:01 10:00:00"});
    // Portrait size and the embedded thumbnail set this photo apart; it is the only row that keeps
    // a picture in ThumbnailRaw mode.
    lx::test::WritePhoto(
        photos.File("IMG_0002.jpg"),
        {.width = 90, .height = 120, .dateTimeOriginal = "2021:06:02 11:00:00", .embedThumbnail = true});
    // Orientation 6 is what makes PreviousAndNext expect "PreView File: Rotation by 90 Degrees"
    // when it reaches row 2.
    lx::test::WritePhoto(photos.File("IMG_0003.jpg"),
                         {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:03 12:00:00", .orientation = 6});
    view->resize(900, 600);
  }
};

// Reads the enabled state of the action that Command returns for a command id, so a loop can check
// many commands in turn.
bool Enabled(CRenameFileView& view, RenameCommand id) { return view.Command(id)->isEnabled(); }

}  // namespace

class RenameViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Before any folder is chosen, OnInitialUpdate logs and selects the default mask, and every
  // command in the loop stays disabled. Listing an empty folder keeps ApplyMask and NextPhoto off
  // but enables SimpleRename, and the preview falls back to its resource picture.
  void EmptyListDisablesCommands() {
    ViewFixture f;
    f.view->OnInitialUpdate();
    QVERIFY(f.log.Contains("Default Renaming Mask: %Y-%m-%d %H-%M-%S"));
    QVERIFY(f.view->MaskBox()->count() >= 4);
    QCOMPARE(f.view->MaskBox()->currentText(), QString("%Y-%m-%d %H-%M-%S"));
    // QVERIFY2 carries the command's text as the message, so a failure names the command that was
    // wrongly enabled.
    for (RenameCommand id :
         {RenameCommand::ApplyMask, RenameCommand::RenameAll, RenameCommand::RenameSelected,
          RenameCommand::PreviousPhoto, RenameCommand::NextPhoto, RenameCommand::ViewDetails,
          RenameCommand::CopyToClipboard, RenameCommand::SimpleRename, RenameCommand::BrowseRenamePath})
      QVERIFY2(!Enabled(*f.view, id), qPrintable(f.view->Command(id)->text()));
    // An empty folder: still nothing to apply or rename.
    lx::test::TempDir empty;
    // Source and rename path both point at the empty temp folder before a list run, so the log
    // must report "0 File Found in".
    f.engine.UseFolderSource(empty.Slash());
    f.engine.SetRenamePath(empty.Slash());
    f.view->RefreshList(RunList);
    QVERIFY(f.log.Contains("0 File Found in"));
    QVERIFY(!Enabled(*f.view, RenameCommand::ApplyMask));
    QVERIFY(!Enabled(*f.view, RenameCommand::NextPhoto));
    QVERIFY(Enabled(*f.view, RenameCommand::SimpleRename));
    // With no file to show, the preview's picture source is the resource image, not a file.
    QCOMPARE(f.view->Preview()->Picture()->Source(), int(CPictureBox::SourceResource));
  }

  // Lists the three photos, checks the list, the preview and the default names, applies a typed
  // mask and then renames every file in place.
  void ListApplyAndRenameAll() {
    ViewFixture f;
    // An older modification time: where the file system keeps no birth time,
    // the creation time is this one, in the list and in the preview alike.
    QCOMPARE(SetFileTimes(f.photos.File("IMG_0001.jpg"), TimeT(1600000000), std::nullopt), 0);
    f.view->OnInitialUpdate();
    // The folder is chosen and both windows are shown and sized before List, so the preview has
    // room to lay out its time fields.
    f.ChooseFolder();
    f.view->show();
    f.preview->resize(300, 500);
    f.preview->show();
    f.List();
    // One row and one thumbnail per photo; the first row becomes current and is previewed.
    QCOMPARE(f.view->Model().RowCount(), 3);
    QCOMPARE(f.view->Thumbnails().Count(), 3);
    QVERIFY(f.log.Contains("3 Files Found in"));
    QCOMPARE(f.view->CurrentRow(), 0);
    QVERIFY(f.log.Contains("Preview File: " + f.photos.File("IMG_0001.jpg")));
    // The preview's first time field and the model's row-0 creation time go through the same
    // FormatDateText, so the modification time set above shows up in both places.
    QCOMPARE(f.preview->TimeField(0)->text().toStdString(),
             FormatDateText(f.view->Model().Rows()[0].data.CreationTime));
    auto* table = f.view->List()->TableModel();
    // The header text ends in a space, and the compare is exact.
    QCOMPARE(table->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Renamed File Name "));
    QVERIFY(!table->data(table->index(0, 0), Qt::DecorationRole).isNull());
    // The default mask "%Y-%m-%d %H-%M-%S" on 2021:06:01 10:00:00 gives "2021-06-01 10-00-00", and
    // the ".jpg" extension is kept.
    QCOMPARE(table->data(table->index(0, 1), Qt::DisplayRole).toString(), QString("2021-06-01 10-00-00.jpg"));
    QVERIFY(Enabled(*f.view, RenameCommand::ApplyMask));
    QVERIFY(Enabled(*f.view, RenameCommand::RenameSelected));
    SaveScreenshot(f.view.get(), "rename_view_listed");

    // A mask typed in the mask box and applied.
    f.view->MaskBox()->setEditText("Trip-%Y%m%d-%H%M%S");
    // setEditText only changes the box; ApplyMask recomputes the new names. Row 2 (2021:06:03
    // 12:00:00) under "Trip-%Y%m%d-%H%M%S" becomes "Trip-20210603-120000.jpg".
    f.view->RunCommand(RenameCommand::ApplyMask);
    QCOMPARE(table->data(table->index(2, 1), Qt::DisplayRole).toString(), QString("Trip-20210603-120000.jpg"));
    // Before renaming, a listed row is drawn in black. After RenameAll each row turns blue
    // (0,0,255), the renamed colour.
    const QColor listed = table->data(table->index(0, 0), Qt::ForegroundRole).value<QColor>();
    QCOMPARE(listed, QColor(0, 0, 0));

    // The rename happens in the photos folder itself: the new names exist there and IMG_0001.jpg
    // is gone.
    f.view->RunCommand(RenameCommand::RenameAll);
    for (const char* name : {"Trip-20210601-100000.jpg", "Trip-20210602-110000.jpg", "Trip-20210603-120000.jpg"})
      QVERIFY2(fs::exists(f.photos.File(name)), name);
    QVERIFY(!fs::exists(f.photos.File("IMG_0001.jpg")));
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(table->data(table->index(row, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
      QVERIFY(!table->data(table->index(row, 0), Qt::DecorationRole).isNull());  // thumbnails follow the files
    }
    // After the rename, the mask that was used is stored under "RenamingMask".
    QCOMPARE(f.settings.GetText("RenamingMask"), std::string("Trip-%Y%m%d-%H%M%S"));
    SaveScreenshot(f.view.get(), "rename_view_renamed");
    SaveScreenshot(f.preview.get(), "rename_view_renamed_preview");
  }

  // Moving past either end is a no-op. Reaching row 2 selects only that row and previews it with
  // its rotation.
  void PreviousAndNext() {
    ViewFixture f;
    f.StartListed();
    f.view->RunCommand(RenameCommand::PreviousPhoto);  // on the first row: nothing
    QCOMPARE(f.view->CurrentRow(), 0);
    f.view->RunCommand(RenameCommand::NextPhoto);
    f.view->RunCommand(RenameCommand::NextPhoto);
    QCOMPARE(f.view->CurrentRow(), 2);
    QCOMPARE(f.view->Model().SelectedRows(), std::vector<int>{2});
    QVERIFY(f.log.Contains("PreView File: Rotation by 90 Degrees"));  // row 3 has orientation 6
    // The log is cleared so that the check below sees only what the last NextPhoto wrote, which
    // should be nothing.
    f.log.Clear();
    f.view->RunCommand(RenameCommand::NextPhoto);  // on the last row: nothing
    QCOMPARE(f.view->CurrentRow(), 2);
    QVERIFY(!f.log.Contains("Preview File"));
    f.view->RunCommand(RenameCommand::PreviousPhoto);
    QCOMPARE(f.view->CurrentRow(), 1);
  }

  // Show events ask for one list run, and a list run begun since answers them:
  // none comes late to select the first row again under the user.
  void ShowEventsListOnce() {
    ViewFixture f;
    f.view->OnInitialUpdate();
    f.ChooseFolder();
    // Three hide/show cycles leave a single pending list run, not three.
    for (int i = 0; i < 3; ++i) {
      f.view->hide();
      f.view->show();
    }
    QVERIFY(f.view->ListRunPending());
    // The explicit list run answers the pending request. Because the flag is cleared, no late run
    // resets the current row, and NextPhoto's move to row 1 stays.
    f.List();
    QVERIFY(!f.view->ListRunPending());  // nothing left to come late
    f.view->RunCommand(RenameCommand::NextPhoto);
    QCOMPARE(f.view->CurrentRow(), 1);

    // A show event alone lists once.
    f.log.Clear();
    // One hide and two shows still request only one run; the event loop is spun for up to 120 s
    // until it starts, and exactly one "Reading Directory" line must follow.
    f.view->hide();
    f.view->show();
    f.view->show();
    QVERIFY(f.view->ListRunPending());
    QVERIFY(QTest::qWaitFor([&] { return f.log.Contains("Reading Directory"); }, 120000));
    QVERIFY(!f.view->ListRunPending());
    const auto texts = f.log.Texts();
    QCOMPARE(std::count_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.starts_with("Reading Directory"); }),
             1);
  }

  // The stored setting is 1 for raw and 2 for high-res. A skip during a read sets the session's
  // ThumbNailMode to 0 but leaves the stored number alone.
  void ThumbnailModesAndSkip() {
    ViewFixture f;
    f.StartListed();
    // The same mode again still reads the folder again; the choice is stored.
    f.log.Clear();
    f.view->RunCommand(RenameCommand::ThumbnailHighRes);
    f.view->Thumbnails().WaitForAll();
    QVERIFY(f.log.Contains("Reading Directory"));
    QCOMPARE(f.view->Thumbnails().Count(), 3);
    // In raw mode, only the embedded thumbnail of IMG_0002 is taken; the other two log the "No
    // ThumbNail Added" error.
    f.view->RunCommand(RenameCommand::ThumbnailRaw);
    f.view->Thumbnails().WaitForAll();
    QCOMPARE(f.view->Thumbnails().Count(), 1);  // only IMG_0002 has an embedded thumbnail
    QVERIFY(f.log.Contains("Error Getting ThumbNail !!! No ThumbNail Added ..."));
    QCOMPARE(f.settings.GetNumber("ThumbNailDisplayType"), 1u);
    QVERIFY(f.view->Command(RenameCommand::ThumbnailRaw)->isChecked());

    // Skip pressed at the second file: no thumbnails from there on, and none at the next read.
    f.view->RunCommand(RenameCommand::ThumbnailHighRes);
    // Clicks Skip when FileListed reports index 1 and a progress dialog exists. The handle is kept
    // so the hook can be removed before the second reread, which must still give no thumbnails
    // because the mode is now 0.
    const QMetaObject::Connection listed = QObject::connect(f.view.get(), &CRenameFileView::FileListed, [&](int index) {
      if (index == 1 && f.view->ProgressDialog()) f.view->ProgressDialog()->SkipButton()->click();
    });
    // RequestReread forces a new folder read, which List then performs.
    f.view->RequestReread();
    f.List();
    QCOMPARE(f.view->ThumbNailMode(), 0);
    f.view->Thumbnails().WaitForAll();
    QCOMPARE(f.view->Thumbnails().Count(), 0);  // the first file's, made before the skip, went with it
    QCOMPARE(f.view->Model().RowCount(), 3);
    QCOMPARE(f.settings.GetNumber("ThumbNailDisplayType"), 2u);  // the stored choice stays
    QObject::disconnect(listed);
    f.view->RequestReread();
    f.List();
    QCOMPARE(f.view->Thumbnails().Count(), 0);
  }

  // Observes the progress dialog from inside FileListed. At index 1 the dialog is visible and its
  // "FilesCount" label reads "1"; at index 2 FilesCount() is 2. After the read, ProgressDialog()
  // returns null.
  void ProgressDialogShowsTheReadAndCountsEveryFile() {
    ViewFixture f;
    f.StartListed();
    // The event loop runs for the first file at least, so the dialog is up
    // and names it before the second is read; the count keeps up with every file.
    bool shownAtSecond = false;
    QString shownCount;
    // The -1 start value makes the compare fail if FileListed never reports index 2.
    int countedBeforeLast = -1;
    const QMetaObject::Connection listed2 =
        QObject::connect(f.view.get(), &CRenameFileView::FileListed, [&](int index) {
          CImgReadProgressDlg* progress = f.view->ProgressDialog();
          if (!progress) return;
          if (index == 1) {
            shownAtSecond = progress->isVisible();
            shownCount = progress->findChild<QLabel*>("FilesCount")->text();
            SaveScreenshot(progress);
          }
          if (index == 2) countedBeforeLast = progress->FilesCount();
        });
    f.view->RequestReread();
    f.List();
    QObject::disconnect(listed2);
    QVERIFY(shownAtSecond);
    QCOMPARE(shownCount, QString("1"));
    QCOMPARE(countedBeforeLast, 2);
    QCOMPARE(f.view->Model().RowCount(), 3);
    // Once the read is done the view no longer holds a progress dialog.
    QVERIFY(!f.view->ProgressDialog());
  }

  // RunCommand(ThumbnailHighRes) performs the whole read before it returns, which is why the hook
  // can be disconnected right after. Mode 0 then shows that the mid-read skip click was taken,
  // while the typed "x" was not.
  void ReadTakesInputOnlyInTheProgressDialog() {
    ViewFixture f;
    f.StartListed();
    const QString mask = f.view->MaskBox()->currentText();
    // Mid-read, typing into the view goes nowhere; a click on the skip button is taken.
    const QMetaObject::Connection listed3 =
        QObject::connect(f.view.get(), &CRenameFileView::FileListed, [&](int index) {
          CImgReadProgressDlg* progress = f.view->ProgressDialog();
          if (index != 1 || !progress) return;
          QTest::keyClicks(f.view->MaskBox(), "x");
          QTest::mouseClick(progress->SkipButton(), Qt::LeftButton);
        });
    f.view->RunCommand(RenameCommand::ThumbnailHighRes);
    QObject::disconnect(listed3);
    // The mask text is unchanged, so the key click sent during the read was dropped.
    QCOMPARE(f.view->MaskBox()->currentText(), mask);
    QCOMPARE(f.view->ThumbNailMode(), 0);
    // Once the read is over, input reaches the view again.
    QTest::keyClicks(f.view->MaskBox(), "x");
    QCOMPARE(f.view->MaskBox()->currentText(), mask + "x");
  }

  // The modal hook accepts the rename-path dialog only if its OK is enabled, so a refused Target
  // path makes the type and path checks fail.
  void TargetRenamePreview() {
    ViewFixture f;
    f.StartListed();
    // "Rename & Del" through the rename-path dialog, then everything renamed into Target/.
    ScopedModalHook answer([](QDialog& shown) -> int {
      auto& dialog = static_cast<CSetRenamePathDlg&>(shown);
      SaveScreenshot(&dialog);
      return dialog.OkEnabled() ? QDialog::Accepted : QDialog::Rejected;
    });
    f.view->RunCommand(RenameCommand::RenameAndDelete);
    // RenameAndDelete leaves the engine in TargetRenameDelete with the path set to the "Target/"
    // subfolder of the photos folder.
    QCOMPARE(f.engine.CurrentRenameType(), int(TargetRenameDelete));
    QCOMPARE(f.engine.RenamePath(), f.photos.Slash() + "Target/");
    // QTRY_VERIFY keeps spinning the event loop until the command shows as checked.
    QTRY_VERIFY(f.view->Command(RenameCommand::RenameAndDelete)->isChecked());
    // Ten Ok answers are queued for any rich-text prompts the rename raises.
    f.prompts.richTextAnswers.assign(10, Answer::Ok);
    f.view->RunCommand(RenameCommand::RenameAll);
    const std::string target = f.photos.Slash() + "Target/" + "2021-06-02 11-00-00.jpg";
    QVERIFY(fs::exists(target));
    f.log.Clear();
    // Previewing row 1 logs the file's new path in Target/, so the row follows its file after the
    // move.
    f.view->PreviewRow(1);
    QVERIFY(f.log.Contains("Preview File: " + target));
  }

  // "Browse" takes the dialog's type and path for this session; the stored type stays as it was.
  void BrowseLeavesTheStoredTypeAlone() {
    ViewFixture f;
    f.StartListed();
    {
      ScopedModalHook answer([](QDialog& shown) -> int {
        auto& dialog = static_cast<CSetRenamePathDlg&>(shown);
        dialog.TypeList()->setCurrentIndex(BackupRename);
        SaveScreenshot(&dialog);
        return PressOk(shown);
      });
      f.view->RunCommand(RenameCommand::BrowseRenamePath);
    }
    QCOMPARE(f.engine.CurrentRenameType(), int(BackupRename));
    QCOMPARE(f.engine.RenamePath(), f.photos.Slash() + "Backup/");
    // The dialog's BackupRename choice reaches the engine and the path field, but the stored
    // kRenameType stays SimpleRename.
    QCOMPARE(f.settings.GetNumber(setting::kRenameType), std::uint32_t(SimpleRename));
    QCOMPARE(f.view->RenamePathField()->text(), QString::fromStdString(f.photos.Slash() + "Backup/"));
    QTRY_VERIFY(f.view->Command(RenameCommand::BackupRename)->isChecked());
    // Cancelled: nothing changes.
    ScopedModalHook cancel([](QDialog& shown) -> int {
      // Selects TargetRename and then presses Cancel. shown.result() reports the rejection, and
      // the engine keeps BackupRename.
      static_cast<CSetRenamePathDlg&>(shown).TypeList()->setCurrentIndex(TargetRename);
      shown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
      return shown.result();
    });
    f.view->RunCommand(RenameCommand::BrowseRenamePath);
    QCOMPARE(f.engine.CurrentRenameType(), int(BackupRename));
    QCOMPARE(f.settings.GetNumber(setting::kRenameType), std::uint32_t(SimpleRename));
  }

  // Emits the header's sectionClicked signal directly. The first click sorts column 0 ascending,
  // and a second click on the same column sorts it descending.
  void HeaderClickSorts() {
    ViewFixture f;
    f.StartListed();
    auto* header = f.view->List()->horizontalHeader();
    auto* table = f.view->List()->TableModel();
    header->sectionClicked(0);
    QCOMPARE(table->data(table->index(0, 0), Qt::DisplayRole).toString(), QString("IMG_0001.jpg"));
    header->sectionClicked(0);  // the same column again: descending
    QCOMPARE(table->data(table->index(0, 0), Qt::DisplayRole).toString(), QString("IMG_0003.jpg"));
    QVERIFY(!table->data(table->index(0, 0), Qt::DecorationRole).isNull());  // the thumbnail moved with its row
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void ColoursAndContextMenu() {
    ViewFixture f;
    f.StartListed();
    // A colour is stored with red in the low byte: QColor(1,2,3) becomes 0x030201. The reset value
    // 0xFF0000 is therefore pure blue, the colour renamed rows showed earlier.
    f.view->SetListColor(kColorRenamed, QColor(1, 2, 3));
    QCOMPARE(f.settings.GetNumber("RenamedFileColor"), 0x030201u);
    QCOMPARE(f.view->Swatch(kColorRenamed)->palette().color(QPalette::Window), QColor(1, 2, 3));
    f.view->RunCommand(RenameCommand::ResetColours);
    QCOMPARE(f.settings.GetNumber("RenamedFileColor"), 0xFF0000u);

    // With the selection left by the listing, the last entry is singular. Once row 2 is selected
    // as well, it becomes "Delete Selected Files".
    auto menu = f.view->BuildContextMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().last()->text(), QString("Delete Selected File"));
    f.view->Model().SetRowSelected(2, true);
    menu = f.view->BuildContextMenu();
    QCOMPARE(menu->actions().last()->text(), QString("Delete Selected Files"));
    // A portable device as source: no rename types, and the device data in the menu.
    f.engine.UseDeviceSource("Phone", "fake:Phone");
    f.view->UpdateCommandStates();
    for (RenameCommand id : {RenameCommand::SimpleRename, RenameCommand::BackupRename, RenameCommand::TargetRename,
                             RenameCommand::RenameAndDelete, RenameCommand::BrowseRenamePath})
      QVERIFY(!Enabled(*f.view, id));
    QCOMPARE(f.view->BuildContextMenu()->actions().first()->text(), QString("View Portable File Data"));
    // With no row selected, BuildContextMenu returns nothing.
    for (int i = 0; i < 3; ++i) f.view->Model().SetRowSelected(i, false);
    QVERIFY(!f.view->BuildContextMenu());
  }

  // Source and rename path are both "/photos/trip/" with type 0, so the sub-folder field stays
  // hidden until a type is chosen. Type 1 proposes "Backup/". The ':' in "a:b" is dropped with a
  // beep, giving "ab/".
  void RenamePathDialog() {
    lx::test::ScriptedPrompts prompts;
    CSetRenamePathDlg dialog("/photos/trip/", "/photos/trip/", 0, &prompts);
    QVERIFY(!dialog.SubFolderEdit()->isVisibleTo(&dialog));
    dialog.TypeList()->setCurrentIndex(1);
    QCOMPARE(dialog.RenamePath(), std::string("/photos/trip/Backup/"));
    QTest::keyClicks(dialog.SubFolderEdit(), "a:b");
    QCOMPARE(dialog.SubFolderEdit()->text(), QString("ab"));
    QCOMPARE(dialog.RenamePath(), std::string("/photos/trip/ab/"));
    QVERIFY(prompts.beeps >= 1);
    // Rename & Del into the source folder itself is refused.
    dialog.SubFolderEdit()->clear();
    // The browsed folder, without its trailing slash, is the source folder itself. Type 3, Rename
    // & Del, therefore leaves OK disabled.
    dialog.SetBrowsedFolder("/photos/trip");
    dialog.TypeList()->setCurrentIndex(3);
    QVERIFY(!dialog.OkEnabled());
  }

  void KeywordAndTextDialogs() {
    ViewFixture f;
    lx::test::WritePhoto(f.photos.File("k.jpg"), {.width = 120, .height = 90});
    // The last argument starts the dialog with "apply to all" checked. The second row's keyword
    // has id 2 in the fixture's database.
    CSelectKeywordDlg keywords(f.sql, f.photos.File("k.jpg"), true);
    QVERIFY(keywords.KeywordList()->rowCount() >= 2);
    QCOMPARE(keywords.KeywordList()->horizontalHeaderItem(2)->text(), QString("Abbr. Keyword"));
    QVERIFY(keywords.ApplyToAllBox()->isChecked());
    keywords.KeywordList()->selectRow(1);
    QVERIFY(keywords.OkButton()->isEnabled());
    keywords.show();
    SaveScreenshot(&keywords);
    keywords.accept();
    QCOMPARE(keywords.Choice().keywordId, 2);
    QVERIFY(keywords.Choice().applyToAll);

    // The same text is entered twice through two dialogs. The edit starts on a placeholder that
    // cannot be confirmed, and selectAll makes the typing replace it.
    for (int pass = 0; pass < 2; ++pass) {
      CSetKbdFreeEntryDlg entry(f.sql, "LX_Default_Picture", false);
      QVERIFY(!entry.OkButton()->isEnabled());  // the placeholder cannot be confirmed
      entry.TextEdit()->selectAll();
      QTest::keyClicks(entry.TextEdit(), "Sea trip");
      QVERIFY(entry.OkButton()->isEnabled());
      if (pass == 1) {
        entry.show();
        SaveScreenshot(&entry);
      }
      entry.accept();
      QCOMPARE(entry.Choice().text, std::string("Sea trip"));
    }
    CSetKbdFreeEntryDlg again(f.sql, "LX_Default_Picture", false);
    // Entering one text twice leaves one history row. A new dialog shows the placeholder again,
    // and selecting the row copies "Sea trip" into the edit.
    QCOMPARE(again.History()->rowCount(), 1);  // the same text twice keeps one row
    QCOMPARE(again.TextEdit()->text(), QString("Type In Free Text Here or Select a Text from Data Entry List"));
    again.History()->selectRow(0);
    QCOMPARE(again.TextEdit()->text(), QString("Sea trip"));
    QVERIFY(again.DeleteButton()->isEnabled());
    // Deleting the only entry leaves a single "There is No Data to Show ..." row, so the row count
    // stays 1.
    again.DeleteButton()->click();
    QCOMPARE(again.History()->rowCount(), 1);
    QCOMPARE(again.History()->item(0, 0)->text(), QString("There is No Data to Show ..."));
  }
};

// Factories for the other test objects; each is owned by a unique_ptr in the runner.
QObject* MakePictureTest();
QObject* MakeWindowTest();
QObject* MakeWatchTest();
QObject* MakeOptionsTest();
QObject* MakeThumbnailFormatsTest();
QObject* MakeUndoAndDeleteTest();
QObject* MakeDeviceRowsTest();
QObject* MakeKeywordRequestTest();
QObject* MakeViewHabitsTest();

// Runs each test object in a fixed order with the same arguments. The statuses are OR-ed, so the
// result is nonzero if any qExec call reports failures.
int RunRenameViewTests(int argc, char** argv) {
  int status = 0;
  std::unique_ptr<QObject> picture(MakePictureTest());
  status |= QTest::qExec(picture.get(), argc, argv);
  RenameViewTest view;
  status |= QTest::qExec(&view, argc, argv);
  std::unique_ptr<QObject> window(MakeWindowTest());
  status |= QTest::qExec(window.get(), argc, argv);
  std::unique_ptr<QObject> watch(MakeWatchTest());
  status |= QTest::qExec(watch.get(), argc, argv);
  std::unique_ptr<QObject> options(MakeOptionsTest());
  status |= QTest::qExec(options.get(), argc, argv);
  std::unique_ptr<QObject> formats(MakeThumbnailFormatsTest());
  status |= QTest::qExec(formats.get(), argc, argv);
  std::unique_ptr<QObject> undo(MakeUndoAndDeleteTest());
  status |= QTest::qExec(undo.get(), argc, argv);
  std::unique_ptr<QObject> devices(MakeDeviceRowsTest());
  status |= QTest::qExec(devices.get(), argc, argv);
  std::unique_ptr<QObject> requests(MakeKeywordRequestTest());
  status |= QTest::qExec(requests.get(), argc, argv);
  std::unique_ptr<QObject> habits(MakeViewHabitsTest());
  status |= QTest::qExec(habits.get(), argc, argv);
  return status;
}

}  // namespace lx::gui::test

#include "rename_file_view_test.moc"
