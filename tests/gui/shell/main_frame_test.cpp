// The main frame: ribbon, view switching, frame commands and window placement.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include "common/modal_hook.h"
#include "dialogs/app/update_img_rotation_dlg.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "scripted_prompts.h"
#include "shell/main_window.h"
#include "shell/output_wnd.h"
#include "shell/ribbon.h"
#include "shell/shell_tree.h"
#include "shell/views.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {
// Drives the main frame through its ribbon, its frame commands, the dialogs those commands open
// and its saved window placement. The Frame fixture builds a settings store, an engine, scripted
// prompts and a device browser with no devices. It then attaches the rename and details pages and
// shows the window on the rename view. Each slot builds its own Frame after init resets the
// settings, so stored values such as OutputPaneVisible or WindowPlacement do not pass from one
// slot to the next. Message boxes land in the scripted prompts, and modal dialogs are answered by
// a scoped hook that also saves a screenshot of each one.
struct Frame {
  SettingsStore settings = SettingsStore::ForCurrentUser();
  CLorvexandrinEngine engine{settings};
  lx::test::ScriptedPrompts prompts;
  NoDeviceBrowser devices;
  // Members are built in declaration order, so the engine, prompts and devices the frame takes
  // already exist when it is constructed.
  CMainFrame frame{engine, prompts, devices};
  Frame() {
    frame.showClosingDialog = false;
    frame.AttachViews(new CRenameViewPage(engine), new CDetailsViewPage);
    frame.show();
    frame.ShowRenameView(false);
  }
};
}  // namespace

// Each private slot is a test case that QTest::qExec runs in turn, calling init before each one.
class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetSettings(); }

  // The ribbon starts on Photo Rename because the fixture shows the rename view before any slot
  // runs.
  void RibbonCategoriesAndButtons() {
    Frame f;
    const QStringList expected{"Home", "Photo Rename", "Photo Details", "Options", "View", "Help"};
    QCOMPARE(f.frame.Ribbon()->Categories(), expected);
    QCOMPARE(f.frame.Ribbon()->ActiveCategory(), QStringLiteral("Photo Rename"));
    for (QToolButton* button : f.frame.Ribbon()->findChildren<QToolButton*>()) {
      if (!qobject_cast<CRibbonGroup*>(button->parentWidget())) continue;  // tab scroll arrows
      QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
      QVERIFY(!button->text().isEmpty());
    }
    // Commands and their ids.
    QCOMPARE(f.frame.Command(FrameCommand::ResetLog)->text(), QStringLiteral("Reset Quorin Log"));
    QCOMPARE(f.frame.Command(FrameCommand::StatusBarToggle)->text(), QStringLiteral("Status  Bar Display"));
    // The output pane toggle is reached from two ribbon buttons, so ButtonsFor returns both.
    QCOMPARE(f.frame.Ribbon()->ButtonsFor(f.frame.Command(FrameCommand::OutputPaneToggle)).size(), size_t(2));
    QVERIFY(f.frame.Command(FrameCommand::About)->toolTip().contains("<b>About Quorin Lorvexandrin 4.1</b>"));

    // Every tab ends with its help: the category's video, and on Help the
    // videos' data (Photo Rename's is among the rename view's commands).
    auto* pages = f.frame.Ribbon()->findChild<QStackedWidget*>();
    // Indexed by tab in category order: Home, Photo Rename, Photo Details, Options, View, Help;
    // Photo Rename's slot is null because its help command belongs to the rename view.
    QAction* const help[] = {
        f.frame.Command(FrameCommand::VisualHelpHome),    nullptr,
        f.frame.Command(FrameCommand::VisualHelpDetails), f.frame.Command(FrameCommand::VisualHelpOptions),
        f.frame.Command(FrameCommand::VisualHelpView),    f.frame.Command(FrameCommand::VisualHelpData)};
    // The loop reads help[tab], so it depends on the stack holding the six category pages in the
    // same order as the array.
    for (int tab = 0; tab < pages->count(); ++tab) {
      if (help[tab] == nullptr) continue;
      const auto buttons = f.frame.Ribbon()->ButtonsFor(help[tab]);
      QCOMPARE(buttons.size(), size_t(1));
      auto* group = qobject_cast<CRibbonGroup*>(buttons.front()->parentWidget());
      QVERIFY(group && group->parentWidget() == pages->widget(tab));
      QCOMPARE(group->Title(), QStringLiteral("Help"));
      QLayout* row = pages->widget(tab)->layout();
      // A closing stretch is the last layout item, so Help sits second to last; in a row of five
      // items it is at index 3.
      QCOMPARE(row->indexOf(group), row->count() - 2);  // then the closing stretch
    }
    QCOMPARE(f.frame.Command(FrameCommand::VisualHelpData)->text(), QStringLiteral("Visual Help Files Data"));
    QString opened;
    {
      // The hook stands in for the dialog's exec: it records the class name without its namespace,
      // so "lx::gui::CShowVHFDataDlg" becomes "CShowVHFDataDlg". It shows the dialog so the
      // screenshot has something painted, and it rejects so nothing is acted on.
      ScopedModalHook answer([&opened](QDialog& dialog) -> int {
        opened = QString::fromLatin1(dialog.metaObject()->className()).section("::", -1);
        dialog.show();
        SaveScreenshot(&dialog);
        return QDialog::Rejected;
      });
      // The click is made inside the braces, so the hook applies to this one dialog only.
      f.frame.Ribbon()->ButtonsFor(f.frame.Command(FrameCommand::VisualHelpData)).front()->click();
    }
    QCOMPARE(opened, QStringLiteral("CShowVHFDataDlg"));
  }

  void CategoriesSwitchViews() {
    Frame f;
    QCOMPARE(f.frame.ActiveView(), f.frame.RenameView());
    QVERIFY(f.frame.PreviewPane()->isVisible());
    f.frame.Ribbon()->ActivateCategory("Photo Details");
    QCOMPARE(f.frame.ActiveView(), f.frame.DetailsView());
    QVERIFY(!f.frame.PreviewPane()->isVisible());
    QVERIFY(!f.frame.Command(FrameCommand::ImagePreview)->isEnabled());
    f.frame.Ribbon()->ActivateCategory("Options");
    // Options has no view of its own, so the details view stays active.
    QCOMPARE(f.frame.ActiveView(), f.frame.DetailsView());
    f.frame.Ribbon()->ActivateCategory("Photo Rename");
    QCOMPARE(f.frame.ActiveView(), f.frame.RenameView());
    QVERIFY(f.frame.PreviewPane()->isVisible());

    // The preview flag decides whether the pane comes back with the rename view.
    f.frame.RunCommand(FrameCommand::ImagePreview);
    // Running ImagePreview clears the preview flag and hides the pane at once.
    QVERIFY(!f.frame.PreviewPane()->isVisible());
    f.frame.Ribbon()->ActivateCategory("Photo Details");
    f.frame.Ribbon()->ActivateCategory("Photo Rename");
    // With the flag cleared, coming back to the rename view leaves the pane hidden.
    QVERIFY(!f.frame.PreviewPane()->isVisible());
  }

  void TreeClickListsTheSourceAgain() {
    Frame f;
    const int reads = f.frame.RenameView()->ReadCount();
    f.frame.Ribbon()->ActivateCategory("Photo Details");
    // Selecting a tree item while on Photo Details switches back to the rename view and its
    // category, and reads the folder once.
    f.frame.FolderTree()->SelectSource(f.frame.FolderTree()->topLevelItem(0));
    QCOMPARE(f.frame.ActiveView(), f.frame.RenameView());
    QCOMPARE(f.frame.Ribbon()->ActiveCategory(), QStringLiteral("Photo Rename"));
    QCOMPARE(f.frame.RenameView()->ReadCount(), reads + 1);
    // Selecting the same item again still reads the folder again, so the count grows by one on
    // each click.
    f.frame.FolderTree()->SelectSource(f.frame.FolderTree()->topLevelItem(0));
    QCOMPARE(f.frame.RenameView()->ReadCount(), reads + 2);
  }

  void FrameCommands() {
    Frame f;
    f.frame.OutputPane()->AddLogLine("a line");
    f.frame.RunCommand(FrameCommand::ResetLog);
    QCOMPARE(f.frame.OutputPane()->List()->count(), 0);

    f.frame.RunCommand(FrameCommand::OutputPaneToggle);
    QVERIFY(!f.frame.OutputPane()->isVisible());
    // The pane's visibility is written to the settings as 0 or 1 when it changes.
    QCOMPARE(f.settings.GetNumber("OutputPaneVisible"), 0u);
    // While the pane is hidden only Show is enabled; Hide is turned off.
    QVERIFY(f.frame.Command(FrameCommand::OutputPaneShow)->isEnabled());
    QVERIFY(!f.frame.Command(FrameCommand::OutputPaneHide)->isEnabled());
    f.frame.RunCommand(FrameCommand::OutputPaneShow);
    QVERIFY(f.frame.OutputPane()->isVisible());
    QCOMPARE(f.settings.GetNumber("OutputPaneVisible"), 1u);

    f.frame.RunCommand(FrameCommand::StatusBarHide);
    QVERIFY(!f.frame.statusBar()->isVisible());
    // Hiding through StatusBarHide also unchecks the toggle, so the two commands agree.
    QVERIFY(!f.frame.Command(FrameCommand::StatusBarToggle)->isChecked());
    f.frame.RunCommand(FrameCommand::StatusBarToggle);
    QVERIFY(f.frame.statusBar()->isVisible());

    f.frame.RunCommand(FrameCommand::ToolTipsHide);
    QCOMPARE(f.settings.GetNumber("ShowToolTips"), 0u);
    QVERIFY(!f.frame.Ribbon()->ToolTipsEnabled());
    f.frame.RunCommand(FrameCommand::ToolTipsToggle);
    QCOMPARE(f.settings.GetNumber("ShowToolTips"), 1u);

    // KeepOrientation and AutoRotate act as a pair: choosing one checks it and sets the frame's
    // rotation mode.
    f.frame.RunCommand(FrameCommand::KeepOrientation);
    QVERIFY(!f.frame.AutoRotate());
    QVERIFY(f.frame.Command(FrameCommand::KeepOrientation)->isChecked());
    f.frame.RunCommand(FrameCommand::AutoRotate);
    QVERIFY(f.frame.AutoRotate());

    f.frame.RunCommand(FrameCommand::StyleBlack);
    QCOMPARE(int(f.frame.VisualStyle()), int(ApplicationLook::Black));
    QVERIFY(f.frame.Command(FrameCommand::StyleBlack)->isChecked());
    f.frame.RunCommand(FrameCommand::StyleAqua);

    // The web page needs a configured site: a clear message instead of a dead link.
    f.frame.RunCommand(FrameCommand::WebPage);
    // WebPage is the only command in this slot that raises a message, and that message names the
    // WebSiteUrl setting it needs.
    QCOMPARE(f.prompts.messages.size(), size_t(1));
    QVERIFY(f.prompts.messages[0].find("WebSiteUrl") != std::string::npos);
  }

  // The rotation dialog and the about box, answered through the modal hook.
  void RotationDialogAndAboutBox() {
    Frame f;
    QStringList shown;
    std::string helpVideo;
    {
      // Every dialog is answered OK; the rotation dialog first gets Keep checked, which is why
      // AutoRotate is false afterwards.
      ScopedModalHook answer([&shown, &helpVideo](QDialog& dialog) -> int {
        shown << QString::fromLatin1(dialog.metaObject()->className());
        SaveScreenshot(&dialog);
        if (auto* rotation = qobject_cast<CUpdateImgRotationDlg*>(&dialog)) {
          helpVideo = rotation->helpVideo;
          rotation->KeepButton()->setChecked(true);
        }
        return PressOk(dialog);
      });
      QVERIFY(f.frame.AutoRotate());
      f.frame.RunCommand(FrameCommand::RotateImageView);
      QVERIFY(!f.frame.AutoRotate());
      QVERIFY(f.frame.Command(FrameCommand::KeepOrientation)->isChecked());
      f.frame.RunCommand(FrameCommand::About);
    }
    // Names are kept with their namespace here, unlike the section() call in the ribbon test.
    QCOMPARE(shown, QStringList({"lx::gui::CUpdateImgRotationDlg", "lx::gui::CAboutDlg"}));
    QCOMPARE(helpVideo, std::string("Lorvexandrin40_UpdateRotationDlg.flv"));
    // A cancelled dialog changes nothing.
    ScopedModalHook cancel([](QDialog& dialog) -> int {
      // The cast relies on the rotation dialog being the only modal that RotateImageView opens.
      static_cast<CUpdateImgRotationDlg&>(dialog).RotateButton()->setChecked(true);
      // Rejecting the dialog drops the Rotate choice, so AutoRotate stays false.
      return int(QDialog::Rejected);
    });
    f.frame.RunCommand(FrameCommand::RotateImageView);
    QVERIFY(!f.frame.AutoRotate());
  }

  void DatabasePaneShowsTheInformationBox() {
    Frame f;
    lx::test::TempDir db("lx-frame-db");
    f.engine.SetDbPath(db.File("Lorvexandrin.sq3"));
    // An empty file at the database path is enough for the information box to report it as
    // present.
    lx::test::WriteFile(f.engine.DbPath(), "");
    f.frame.SetDatabaseStatus("Connected to Quorin Lorvexandrin Database at " +
                              QString::fromStdString(f.engine.DbPath()));
    // Clicking the status pane raises one rich text request rather than a modal dialog.
    QTest::mouseClick(f.frame.DatabasePane(), Qt::LeftButton);
    QCOMPARE(f.prompts.richTextRequests.size(), size_t(1));
    const RichTextRequest& request = f.prompts.richTextRequests[0];
    QCOMPARE(request.title, std::string("Quorin Lorvexandrin Database Information"));
    QVERIFY2(request.body.find("Database File: {\\b " + f.engine.DbPath() + "}") != std::string::npos,
             request.body.c_str());
    QVERIFY2(request.body.find("File Present: {\\b Yes}") != std::string::npos, request.body.c_str());
  }

  void WindowPlacementRoundTrip() {
    Frame f;
    f.frame.setGeometry(40, 30, 1300, 900);
    // Saving also stores the placement text under WindowPlacement, which is what closing the
    // window relies on.
    const std::string saved = f.frame.SaveWindowPlacement();
    QCOMPARE(f.settings.GetText("WindowPlacement"), saved);
    f.frame.setGeometry(0, 0, 1100, 800);
    QVERIFY(f.frame.RestoreWindowPlacement(saved));
    QCOMPARE(f.frame.geometry().size(), QSize(1300, 900));

    // Anything but ten sensible numbers leaves the window as it is.
    for (const char* bad :
         {"", "1 2 3", "0 1 -1 -1 -1 -1 10 10 5 5", "0 1 -1 -1 -1 -1 0 0 1300 900 7", "a b c d e f g h i j"}) {
      // These inputs are empty, too short, have the right and bottom edges before the left and
      // top, have an extra number, or are not numbers at all.
      QVERIFY2(!f.frame.RestoreWindowPlacement(bad), bad);
    }
    QCOMPARE(f.frame.geometry().size(), QSize(1300, 900));
    // Never below the minimum size.
    QVERIFY(f.frame.RestoreWindowPlacement("0 1 -1 -1 -1 -1 0 0 300 200"));
    QVERIFY(f.frame.width() >= 1100 && f.frame.height() >= 800);
  }

  void ClosingSavesThePlacement() {
    Frame f;
    f.frame.setGeometry(20, 20, 1250, 880);
    f.frame.RunCommand(FrameCommand::Close);
    QVERIFY(!f.frame.isVisible());
    // The geometry 20, 20, 1250, 880 is saved with its right and bottom edges: 20 + 1250 = 1270
    // and 20 + 880 = 900.
    QVERIFY(f.settings.GetText("WindowPlacement").find("1270 900") != std::string::npos);
  }
};

// Runs every slot of the test object and returns QTest's result, which is zero when none fails.
int RunMainFrameTests(int argc, char** argv) {
  MainFrameTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "main_frame_test.moc"
