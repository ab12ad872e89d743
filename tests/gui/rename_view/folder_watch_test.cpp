// The rename view follows its listed folder: a photo dropped in from outside
// is listed again on its own, while other files and the view's own renames go
// unreported.
#include <QComboBox>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/log.h"
#include "engine/engine.h"
#include "photo_factory.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/thumbnails.h"
#include "rename_view_world.h"
#include "scripted_prompts.h"
#include "storage/database.h"
#include "storage/settings_store.h"
#include "storage/sqlite.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kChangeLine = "Directory Update Check:";
// Only a watch that never reports waits this long.
constexpr int kHangGuardMs = 120000;

// A listed and watched folder of two photos, a third waiting outside it.
struct WatchFixture : RenameViewWorld {
  WatchFixture() {
    lx::test::WritePhoto(photos.File("IMG_0001.jpg"), {.dateTimeOriginal = "2021:06:01 10:00:00"});
    lx::test::WritePhoto(photos.File("IMG_0002.jpg"), {.dateTimeOriginal = "2021:06:02 11:00:00"});
    lx::test::WritePhoto(outside.File("IMG_0003.jpg"), {.dateTimeOriginal = "2021:06:03 12:00:00"});
    view->OnInitialUpdate();
    // A short quiet period: these tests see a change listed soon after it.
    view->SetWatchSettleMs(50);
    ChooseFolder();
  }

  void List() {
    RenameViewWorld::List();
    QCOMPARE(view->Model().RowCount(), 2);
    QVERIFY(view->FolderWatched());
  }
};

}  // namespace

class RenameViewWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void CopiedPhotoIsListedOtherFilesAreNot() {
    WatchFixture f;
    f.List();
    f.log.Clear();

    // A file the selection filter does not take is passed over: the removal
    // of a photo after it is the first report, and the only new list.
    lx::test::WriteFile(f.photos.File("notes.txt"), "not a photo");
    fs::remove(f.photos.File("IMG_0002.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(f.view->Model().RowCount(), 1, kHangGuardMs);
    QVERIFY(f.log.Contains("Directory Update Check: Files(s) Removed"));
    const auto texts = f.log.Texts();
    QCOMPARE(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with(kChangeLine); }),
             1);

    // The new list follows the folder again: a photo copied in is listed.
    QVERIFY(f.view->FolderWatched());
    f.view->Thumbnails().WaitForAll();
    f.log.Clear();
    fs::copy_file(f.outside.File("IMG_0003.jpg"), f.photos.File("IMG_0003.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(f.view->Model().RowCount(), 2, kHangGuardMs);
    QVERIFY(f.log.Contains("Directory Update Check: Files(s) Created"));
    QVERIFY(f.log.Contains("2 Files Found in"));
    QCOMPARE(QString::fromStdString(f.view->Model().ColumnText(1, ColumnCurrentName)), QString("IMG_0003.jpg"));
  }

  void OwnRenameRunIsNotReported() {
    WatchFixture f;
    f.List();
    f.view->MaskBox()->setEditText("Trip-%Y%m%d-%H%M%S");
    f.log.Clear();
    QVERIFY(f.view->RefreshList(RunRenameAll));
    QVERIFY(fs::exists(f.photos.File("Trip-20210601-100000.jpg")));
    QVERIFY(f.log.Contains("2 Files Renamed"));
    // The rows keep their renamed state, and the watch runs again.
    QCOMPARE(f.view->Model().RowCount(), 2);
    QVERIFY(f.view->FolderWatched());
    // A photo copied in after the run is the first report: the renames
    // (reported as modified) came before it and were not seen.
    fs::copy_file(f.outside.File("IMG_0003.jpg"), f.photos.File("IMG_0003.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(f.view->Model().RowCount(), 3, kHangGuardMs);
    const auto texts = f.log.Texts();
    const auto changes =
        std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with(kChangeLine); });
    QVERIFY2(changes == 1 && f.log.Contains("Directory Update Check: Files(s) Created"),
             "the view's own renames were reported");
  }

  // Another program renaming the listed photos: the folder is read once it has
  // settled, the watch goes on meanwhile, and a run over the stale list is
  // refused whole, with the folder listed again.
  void BulkChangeIsReadOnceSettled() {
    WatchFixture f;
    f.view->SetWatchSettleMs(24 * 3600 * 1000);  // settles when the test says so
    f.List();
    f.log.Clear();
    fs::rename(f.photos.File("IMG_0001.jpg"), f.photos.File("A.jpg"));
    QTRY_VERIFY_WITH_TIMEOUT(f.view->WatchChangePending(), 10000);
    QVERIFY(f.log.Contains("Directory Update Check: Files(s) Modified"));
    QVERIFY2(!f.log.Contains("Reading Directory"), "the folder was read in the middle of the change");
    QTRY_VERIFY_WITH_TIMEOUT(f.view->FolderWatched(), 10000);
    fs::rename(f.photos.File("IMG_0002.jpg"), f.photos.File("B.jpg"));

    f.prompts.messages.clear();
    f.view->RefreshList(RunRenameAll);
    QCOMPARE(f.prompts.messages.size(), size_t(1));
    QVERIFY2(f.prompts.messages[0].find("2 Listed Files No Longer in the Source Folder") == 0,
             f.prompts.messages[0].c_str());
    QVERIFY(fs::exists(f.photos.File("A.jpg")) && fs::exists(f.photos.File("B.jpg")));
    QVERIFY(!f.log.Contains("Renamed as"));
    // The refused run lists the folder as it is now.
    QTRY_VERIFY_WITH_TIMEOUT(f.view->Model().RowCount() == 2 &&
                                 f.view->Model().Rows()[0].data.FileName == "A.jpg" &&
                                 f.view->Model().Rows()[1].data.FileName == "B.jpg",
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(f.view->FolderWatched(), 10000);
    f.view->Thumbnails().WaitForAll();

    // A photo arrives: seen, read once the folder has settled, and still watched after.
    fs::copy_file(f.outside.File("IMG_0003.jpg"), f.photos.File("IMG_0003.jpg"));
    QTRY_VERIFY_WITH_TIMEOUT(f.view->WatchChangePending(), 10000);
    QCOMPARE(f.view->Model().RowCount(), 2);
    f.view->ReadChangedFolder();
    QCOMPARE(f.view->Model().RowCount(), 3);
    QVERIFY(!f.view->WatchChangePending());
    QVERIFY(f.view->FolderWatched());
    f.view->Thumbnails().WaitForAll();
  }

  void ViewDestroyedWithReportPending() {
    WatchFixture f;
    f.List();
    f.log.Clear();
    fs::copy_file(f.outside.File("IMG_0003.jpg"), f.photos.File("IMG_0003.jpg"));
    // The watch ends once it has posted its report to the view; no event is
    // handled meanwhile, so the report is still waiting when the view goes.
    while (f.view->FolderWatched()) QThread::yieldCurrentThread();
    f.view.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY2(!f.log.Contains(kChangeLine), "a report reached a destroyed view");
    QVERIFY(!f.log.Contains("Reading Directory"));
  }
};

QObject* MakeWatchTest() { return new RenameViewWatchTest; }

}  // namespace lx::gui::test

#include "folder_watch_test.moc"
