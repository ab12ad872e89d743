// The whole program: a folder chosen in the tree is listed with thumbnails, a
// mask typed in the mask box is applied and every file renamed in place.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "common/colours.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view/thumbnails.h"
#include "scripted_prompts.h"
#include "shell/app.h"
#include "shell/main_frame_commands.h"
#include "shell/main_window.h"
#include "shell/ribbon.h"
#include "shell/shell_tree.h"
#include "shell/views.h"
#include "temp_dir.h"

namespace lx::gui::test {

class RenameWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The stages depend on their order: listing must finish before the preview and ribbon checks,
  // the mask must be applied before RenameAll, and the rename must happen before the colour checks
  // that read each row's new-name colour.
  void ChooseListApplyRename() {
    lx::test::TempDir db("lx-view-db");
    lx::test::TempDir photos("lx-view-trip");
    // Four photos, DSC_0001 to DSC_0004: odd numbers are stored 160 x 120 and even ones 120 x 160,
    // dated 2022:08:01 to 2022:08:04, and only the third carries orientation 6.
    for (int i = 1; i <= 4; ++i)
      lx::test::WritePhoto(photos.File(QString("DSC_%1.jpg").arg(i, 4, 10, QChar('0')).toStdString()),
                           {.width = i % 2 ? 160 : 120,
                            .height = i % 2 ? 120 : 160,
                            .dateTimeOriginal = QString("2022:08:0%1 09:30:00").arg(i).toStdString(),
                            .orientation = i == 3 ? 6 : 1});
    // The prompts object is declared before the app, so it is destroyed after it and the pointer
    // in the options stays valid for the app's whole life.
    lx::test::ScriptedPrompts prompts;
    StartupOptions options;
    options.viewStepWaitMs = 0;
    options.splashCountdown = 2;
    options.prompts = &prompts;
    // The callback fills in the temporary database folder and returns true, so startup takes that
    // folder.
    options.chooseDatabaseFolder = [&db](std::string& folder) {
      folder = db.Path();
      return true;
    };
    CLorvexandrinApp app(options);
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->showClosingDialog = false;
    frame->resize(1400, 900);
    auto* page = frame->RenameView();
    CRenameFileView* view = page->RenameView();
    QVERIFY(view);

    // The folder chosen in the tree.
    frame->FolderTree()->SetHomeFolder(QString::fromStdString(photos.Path()));
    frame->FolderTree()->Rebuild();
    QTreeWidgetItem* home = frame->FolderTree()->topLevelItem(0);
    // FolderPathOf gives the path without a trailing slash, while Slash() ends in one, so a slash
    // is added before comparing.
    QCOMPARE(frame->FolderTree()->FolderPathOf(home).toStdString() + "/", photos.Slash());
    frame->FolderTree()->SelectSource(home);
    // QTRY_COMPARE keeps processing events until the value matches or its timeout passes, because
    // the rows and the thumbnails arrive asynchronously.
    QTRY_COMPARE(view->Model().RowCount(), 4);
    QTRY_COMPARE(view->Thumbnails().Count(), 4);
    QApplication::processEvents();
    // Each name shows whole beside its thumbnail, though the thumbnails came after the fit.
    const CRenameFileListCtrl* list = view->List();
    // DSC_0001.jpg is measured for all four names, which have the same length; column 0 must hold
    // the icon width plus that text.
    QVERIFY(list->columnWidth(0) >= list->iconSize().width() + list->fontMetrics().horizontalAdvance("DSC_0001.jpg"));
    SaveScreenshot(frame, "rename_window_listed");

    // The ribbon's busy tabs at the window's narrowest: every group inside
    // the window and every button as wide as its label needs (no "...").
    frame->resize(1100, 800);
    QApplication::processEvents();
    // Checking the width shows that the frame accepted 1100 px, so nothing in it demands a wider
    // minimum.
    QCOMPARE(frame->width(), 1100);
    // Problems are collected rather than asserted one by one, so a single failure message lists
    // every clipped group and button.
    QStringList cut;
    for (const char* tab : {"Home", "Photo Rename", "Options", "View"}) {
      QVERIFY(frame->Ribbon()->ActivateCategory(tab));
      QApplication::processEvents();
      SaveScreenshot(frame->Ribbon(), QStringLiteral("ribbon_%1_1100").arg(QString(tab).replace(' ', '_')));
      int buttons = 0;
      for (CRibbonGroup* group : frame->Ribbon()->findChildren<CRibbonGroup*>()) {
        // findChildren returns every group under the ribbon, so only the visible ones are
        // measured.
        if (!group->isVisible()) continue;
        // The group's top-right corner is mapped into frame coordinates: a group at x 1000 that is
        // 150 px wide ends at 1150, past 1100.
        if (group->mapTo(frame, QPoint(group->width(), 0)).x() > frame->width())
          cut << QStringLiteral("%1: group %2 ends outside").arg(tab, group->Title());
        for (QToolButton* button : group->findChildren<QToolButton*>()) {
          ++buttons;
          // A button narrower than its size hint cannot show its whole label.
          if (button->width() < button->sizeHint().width())
            cut << QStringLiteral("%1: %2 is %3 px, needs %4")
                       .arg(tab, button->text().replace('\n', ' '))
                       .arg(button->width())
                       .arg(button->sizeHint().width());
        }
      }
      // At least one button per tab keeps the check from passing on an empty tab.
      QVERIFY(buttons > 0);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // Photo Rename's help video is on its tab too.
    QVERIFY(frame->Ribbon()->ActivateCategory("Photo Rename"));
    // Exactly one ribbon button is bound to the help-video command.
    QCOMPARE(frame->Ribbon()->ButtonsFor(frame->Command(FrameCommand::VisualHelpRename)).size(), size_t(1));
    QVERIFY(frame->Ribbon()->ButtonsFor(frame->Command(FrameCommand::VisualHelpRename)).front()->isVisible());
    frame->resize(1400, 900);

    // The rotation option shows the previewed photo again: the third one has orientation 6.
    view->RunCommand(RenameCommand::NextPhoto);
    view->RunCommand(RenameCommand::NextPhoto);
    CPictureBox* picture = view->Preview()->Picture();
    QCOMPARE(picture->RenderedImage().size(), QSize(120, 160));
    frame->Command(FrameCommand::KeepOrientation)->trigger();
    QCOMPARE(picture->RenderedImage().size(), QSize(160, 120));
    frame->Command(FrameCommand::AutoRotate)->trigger();
    QCOMPARE(picture->RenderedImage().size(), QSize(120, 160));

    // A mask typed and applied through the ribbon.
    view->MaskBox()->lineEdit()->selectAll();
    QTest::keyClicks(view->MaskBox()->lineEdit(), "Holiday %Y-%m-%d");
    // A QVERIFY inside the lambda returns from the lambda only, so the click is skipped when no
    // enabled button is found.
    auto click = [&](RenameCommand id) {
      const auto buttons = frame->Ribbon()->ButtonsFor(view->Command(id));
      QVERIFY(!buttons.empty());
      QVERIFY(buttons.front()->isEnabled());
      buttons.front()->click();
    };
    click(RenameCommand::ApplyMask);
    // Row 0, column 1 holds the new name: the date 2022:08:01 through %Y-%m-%d gives 2022-08-01,
    // and the .jpg extension is kept.
    QCOMPARE(view->Model().ColumnText(0, 1), std::string("Holiday 2022-08-01.jpg"));
    click(RenameCommand::RenameAll);
    for (int i = 1; i <= 4; ++i)
      QVERIFY(std::filesystem::exists(photos.File(QString("Holiday 2022-08-0%1.jpg").arg(i).toStdString())));
    auto* table = view->List()->TableModel();
    for (int row = 0; row < 4; ++row)
      QCOMPARE(table->data(table->index(row, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    view->List()->clearSelection();
    QApplication::processEvents();
    SaveScreenshot(frame, "rename_window_renamed");

    // Each look of the Style menu is its own, the list included, and its
    // texts read on its backgrounds.
    QList<QColor> windows;
    // The destructor brings back the Aqua look even when a failing QVERIFY leaves the slot early,
    // because the application palette outlives this test.
    struct BackToDefault {
      CMainFrame* frame;
      ~BackToDefault() { frame->Command(FrameCommand::StyleAqua)->trigger(); }
    } restore{frame};
    // The window colours are collected in this order, so windows[1] belongs to the Black look.
    for (FrameCommand look : {FrameCommand::StyleBlue, FrameCommand::StyleBlack, FrameCommand::StyleSilver,
                              FrameCommand::StyleAqua, FrameCommand::StyleDesktop}) {
      frame->Command(look)->trigger();
      QApplication::processEvents();
      const QString name = frame->Command(look)->text().remove('&');
      SaveScreenshot(frame, "look_" + QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_"));
      const QPalette app = QApplication::palette();
      // Each look's window colour must differ from that of every look before it.
      for (const QColor& seen : windows) QVERIFY2(seen != app.color(QPalette::Window), qPrintable(name));
      windows << app.color(QPalette::Window);
      // The list's viewport base and text colours must follow the application palette of the
      // current look.
      const QColor base = list->viewport()->palette().color(QPalette::Base);
      QCOMPARE(base, app.color(QPalette::Base));
      QCOMPARE(list->palette().color(QPalette::Text), app.color(QPalette::Text));
      QVERIFY2(ContrastRatio(app.color(QPalette::WindowText), app.color(QPalette::Window)) >= 4.5, qPrintable(name));
      QVERIFY2(ContrastRatio(app.color(QPalette::ButtonText), app.color(QPalette::Button)) >= 4.5, qPrintable(name));
      // Row 0's two columns are checked, the blue new name included, against the list's base
      // colour.
      for (int column : {0, 1}) {
        const QColor text = table->data(table->index(0, column), Qt::ForegroundRole).value<QColor>();
        QVERIFY2(ContrastRatio(text, base) >= 4.5, qPrintable(name + ": " + text.name() + " on " + base.name()));
      }
    }
    // A contrast above 8 against white means the Black look's window colour is dark.
    QVERIFY(ContrastRatio(windows[1], QColor(Qt::white)) > 8);  // the black look is dark
    frame->Command(FrameCommand::StyleAqua)->trigger();

    // The file-time menu of the ribbon: the current choice checked, the
    // creation time alone disabled with the reason in its tip.
    const auto fileTime = frame->Ribbon()->ButtonsFor(view->Command(RenameCommand::UpdateFileTime));
    QCOMPARE(fileTime.size(), size_t(1));
    QMenu* menu = fileTime.front()->menu();
    QVERIFY(menu && menu->toolTipsVisible());
    QVERIFY(view->Command(RenameCommand::FileTimeUnchanged)->isChecked());
    // The entry at index 1 of kFileTimeCommands is the one expected to be disabled, with the
    // reason in its tooltip.
    QVERIFY(!view->Command(kFileTimeCommands[1])->isEnabled());
    QVERIFY(view->Command(kFileTimeCommands[1])->toolTip().contains("Not available on Linux"));
    // The popup shows asynchronously, so QTRY_VERIFY waits for it before the screenshot is taken.
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    SaveScreenshot(menu, "ribbon_file_time_menu");
    menu->hide();
    frame->close();
  }
};

// Each call builds a new test object for the runner; the class itself is visible only in this
// file.
QObject* MakeWindowTest() { return new RenameWindowTest; }

}  // namespace lx::gui::test

#include "rename_window_test.moc"
