// lorvexandrin DIR and lorvexandrin FILE: the folder becomes the source,
// selected and opened in the folder tree and listed at start; a file's row is selected.
#include <QtTest>

#include "dialogs/app/lx_welcome_dlg.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_list_ctrl.h"
#include "scripted_prompts.h"
#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/shell_tree.h"
#include "shell/views.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

// Builds start-up options that skip the view step waits and keep the splash countdown short. The
// database chooser answers with dbFolder and true on every call, so start never stops to ask.
// openPath carries the command-line argument under test.
StartupOptions OpenOptions(const std::string& dbFolder, lx::test::ScriptedPrompts* prompts, const QString& path) {
  StartupOptions options;
  options.viewStepWaitMs = 0;
  options.splashCountdown = 2;
  options.prompts = prompts;
  // dbFolder is captured by value, so the chooser stays valid after this function returns and the
  // caller's string is gone.
  options.chooseDatabaseFolder = [dbFolder](std::string& folder) {
    folder = dbFolder;
    return true;
  };
  options.openPath = path;
  return options;
}

// Steps from the main frame through its rename pane to the file list view that the tests read rows
// and selection from.
CRenameFileView* ListView(CLorvexandrinApp& app) { return app.MainFrame()->RenameView()->RenameView(); }

}  // namespace

class OpenPathTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Each test starts from reset settings, so a source path or selection left by an earlier test
    // cannot decide what this one lists.
    ResetSettings();
    // The last source is another folder: the argument must win over it.
    SettingsStore::ForCurrentUser().SetText("SourcePath", other.Slash());
    // The fallback folder holds a file, so if start used it instead of the argument, the list
    // would show a wrong row instead of an empty one.
    lx::test::WriteFile(other.File("other.jpg"), "x");
  }

  void AFolderIsListedAtStartAndOpenInTheTree() {
    lx::test::TempDir photos("lx-open-dir");
    lx::test::WritePhotoTakenAt(photos.File("Trip/a.jpg"), "2021:06:05 14:03:09");
    lx::test::WritePhotoTakenAt(photos.File("Trip/b.jpg"), "2021:06:06 10:00:00");
    lx::test::WriteFile(photos.File("Trip/Day 2/c.jpg"), "x");
    const QString trip = QString::fromStdString(photos.File("Trip"));
    lx::test::ScriptedPrompts prompts;
    CLorvexandrinApp app(OpenOptions(db.Path(), &prompts, trip));
    QVERIFY(app.InitInstance());
    app.MainFrame()->showClosingDialog = false;

    // The folder argument is stored with a trailing slash, so the argument ".../Trip" is compared
    // against ".../Trip/".
    QCOMPARE(app.Engine().SourcePath(), photos.File("Trip/"));
    CRenameFileView* view = ListView(app);
    // Two rows, not three: c.jpg sits in the subfolder "Day 2", and the listing of Trip does not
    // descend into it.
    QTRY_COMPARE(view->Model().RowCount(), 2);
    QCOMPARE(view->Model().Rows()[0].data.FileName, std::string("a.jpg"));
    CLorvexandrinShellTreeCtrl* tree = app.MainFrame()->FolderTree();
    QTreeWidgetItem* current = tree->currentItem();
    QVERIFY(current);
    // The tree's current item maps back to the argument exactly as given, without the trailing
    // slash the engine adds.
    QCOMPARE(tree->FolderPathOf(current), trip);
    QVERIFY(current->isExpanded());
    // Only folders become tree children, so a.jpg and b.jpg add none and only the subfolder is
    // counted.
    QCOMPARE(current->childCount(), 1);  // "Day 2"
    SaveScreenshot(app.MainFrame(), QStringLiteral("OpenPathFolder"));
  }

  void AFileOpensItsFolderWithItsRowSelected() {
    lx::test::TempDir photos("lx-open-file");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
      lx::test::WritePhotoTakenAt(photos.File(name), "2021:06:05 14:03:09");
    lx::test::ScriptedPrompts prompts;
    CLorvexandrinApp app(OpenOptions(db.Path(), &prompts, QString::fromStdString(photos.File("b.jpg"))));
    QVERIFY(app.InitInstance());
    app.MainFrame()->showClosingDialog = false;

    CRenameFileView* view = ListView(app);
    QTRY_COMPARE(view->Model().RowCount(), 3);
    // The start's show events may still hold a list run: it must keep the row too.
    QTRY_VERIFY_WITH_TIMEOUT(!view->ListRunPending(), 120000);
    // The selection is checked three ways, as the model's current row, as its set of selected rows
    // and in the Qt selection model, so the model and the visible list must agree.
    QCOMPARE(view->Model().SelectedRow(), 1);
    QCOMPARE(view->Model().SelectedRows(), std::vector<int>{1});
    QVERIFY(view->List()->selectionModel()->isRowSelected(1, {}));
    SaveScreenshot(app.MainFrame(), QStringLiteral("OpenPathFile"));
  }

  // The welcome at start opens once the folder given is listed, never in the
  // middle of its read, which would wait for the dialog to close.
  void TheWelcomeWaitsForTheRead() {
    lx::test::TempDir photos("lx-open-welcome");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
      lx::test::WritePhotoTakenAt(photos.File(name), "2021:06:05 14:03:09");
    lx::test::ScriptedPrompts prompts;
    CLorvexandrinApp app(OpenOptions(db.Path(), &prompts, QString::fromStdString(photos.Path())));
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->showClosingDialog = false;
    CRenameFileView* view = ListView(app);
    // The welcome's start timer, made to fire in the middle of the read.
    bool asked = false;
    // The handle is kept so the connection can be cut before the test returns. The lambda captures
    // locals declared after app, and a FileListed emitted while app is torn down would otherwise
    // reach them after they are gone.
    const QMetaObject::Connection listed = QObject::connect(view, &CRenameFileView::FileListed, [&](int) {
      // Only the first listed file asks for the welcome, which puts the request inside the running
      // read rather than after it.
      if (asked) return;
      asked = true;
      frame->ShowWelcomeAfterListing();
    });
    bool shown = false, shownDuringRead = false;
    // Other modal dialogs are passed over. For the welcome, whether a list run is still pending at
    // the moment it shows is recorded, and then it is dismissed with Escape, or with reject if
    // Escape left it open.
    WhenModalShown([&](QWidget* modal) {
      auto* welcome = qobject_cast<CLXWelcomeDlg*>(modal);
      if (!welcome) return;
      shown = true;
      shownDuringRead = view->ListRunPending();
      SaveScreenshot(welcome);
      QTest::keyClick(welcome, Qt::Key_Escape);
      if (welcome->isVisible()) welcome->reject();
    });
    QTRY_VERIFY(shown);
    QObject::disconnect(listed);
    QVERIFY(asked);
    QVERIFY2(!shownDuringRead, "the welcome opened in the middle of the folder read");
    QCOMPARE(view->Model().RowCount(), 3);
  }

  void AMissingPathStartsWithTheLastSource() {
    lx::test::ScriptedPrompts prompts;
    // A path that does not exist must not become the source; start falls back to the folder stored
    // as the last source in init.
    CLorvexandrinApp app(OpenOptions(db.Path(), &prompts, QStringLiteral("/no/such/folder")));
    QVERIFY(app.InitInstance());
    app.MainFrame()->showClosingDialog = false;
    QCOMPARE(app.Engine().SourcePath(), other.Slash());
  }

 private:
  // Both folders are members, so they live across every test in this object; init points the
  // stored last source at other before each one.
  lx::test::TempDir db{"lx-open-db"};
  lx::test::TempDir other{"lx-open-other"};
};

int RunOpenPathTests(int argc, char** argv) {
  OpenPathTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "open_path_test.moc"
