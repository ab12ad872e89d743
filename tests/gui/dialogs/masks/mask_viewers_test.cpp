// The mask list (order, deletion, the standard masks kept), the mask viewer,
// and the applied-mask editor whose changed typed text the next name follows.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

#include "common/lorvexandrin_base_dlg.h"
#include "common/modal_hook.h"
#include "dialog_tests.h"
#include "dialogs/keywords/set_kbd_free_entry_dlg.h"
#include "dialogs/keywords/set_picture_counter_dlg.h"
#include "dialogs/masks/edit_mask_dlg.h"
#include "dialogs/masks/edit_mask_list_dlg.h"
#include "dialogs/masks/select_format_setting_dlg.h"
#include "dialogs/masks/view_applied_mask_dlg.h"
#include "dialogs/masks/view_mask_spec_dlg.h"
#include "dialogs/rename/edit_selection_filter_dlg.h"
#include "dialogs/rename/set_rename_path_dlg.h"
#include "gui_tests.h"
#include "masks/mask_data.h"
#include "photo_factory.h"
#include "rename_view/rename_list_ctrl.h"
#include "rename_view_world.h"

namespace lx::gui::test {

namespace {

// Expects an item in every row of the column. A row without one would be dereferenced as null.
QStringList Column(QTableWidget* table, int column) {
  QStringList texts;
  for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, column)->text();
  return texts;
}

}  // namespace

class MaskViewersTest : public QObject {
  Q_OBJECT

 private slots:
  void MaskListOrdersAndDeletesUserMasksOnly() {
    RenameViewWorld world;
    const int a = world.masks.AddMask("%Y_a", "a");
    const int b = world.masks.AddMask("%Y_b", "b");
    CEditMaskListDlg dialog(world.sql, world.settings, world.prompts, "-%03d", true);
    // Four standard masks plus the two just added make 6.
    QCOMPARE(dialog.CountLabel()->text(), QString("6"));
    // Standard masks can be edited, but not deleted or moved.
    for (int id = 1; id <= 4; ++id) {
      QVERIFY(dialog.SelectId(id));
      QVERIFY(dialog.EditButton()->isEnabled());
      QVERIFY(!dialog.DeleteButton()->isEnabled() && !dialog.UpButton()->isEnabled());
      QVERIFY(!dialog.DownButton()->isEnabled());
    }
    QVERIFY(dialog.SelectId(a));
    // Mask a is the first user row, directly under the standard ones.
    QVERIFY(!dialog.UpButton()->isEnabled());  // would swap with a standard mask
    dialog.DownButton()->click();
    // Moving down swaps the texts between the ids. Row 4 now reads "%Y_b", and FindMaskId("%Y_a")
    // returns b.
    QCOMPARE(Column(dialog.MaskList(), 1).mid(4), QStringList({"%Y_b", "%Y_a"}));
    QCOMPARE(world.masks.FindMaskId("%Y_a"), b);
    dialog.show();
    SaveScreenshot(&dialog);

    // Editing from the list stores under the row's id.
    QVERIFY(dialog.SelectId(a));
    ScopedModalHook hook([&](QDialog& d) {
      auto& editor = dynamic_cast<CEditMaskDlg&>(d);
      [&] { QCOMPARE(editor.MaskId(), a); }();
      editor.MaskEdit()->setText("%Y_bb");
      editor.ModifyButton()->click();
      // Modify has already written "%Y_bb" under id a, so rejecting the editor does not undo the
      // change.
      return int(QDialog::Rejected);
    });
    dialog.EditButton()->click();
    QCOMPARE(world.masks.FindMaskId("%Y_bb"), a);

    // Id b now holds "%Y_a", so deleting it removes that text and the count drops to 5.
    QVERIFY(dialog.SelectId(b));
    dialog.DeleteButton()->click();
    QCOMPARE(dialog.CountLabel()->text(), QString("5"));
    QVERIFY(!Column(dialog.MaskList(), 1).contains("%Y_a"));
    QVERIFY(dialog.SelectId(a));
    dialog.accept();
    // Accepting with row a selected returns the edited text "%Y_bb".
    QCOMPARE(dialog.ChosenMask(), std::string("%Y_bb"));
  }

  void ViewerShowsTheParsedElements() {
    CMaskData mask;
    QVERIFY(mask.ParseMask("%Y %L3%C4").ok);
    CViewMaskSpecDlg dialog("%Y %L3%C4", mask);
    QCOMPARE(dialog.CountLabel()->text(), QString("4"));
    QCOMPARE(Column(dialog.Elements(), 0), QStringList({"1", "2", "3", "4"}));
    // The space between elements is listed as its own element, "SP". Column 0 numbers the elements
    // from 1.
    QCOMPARE(Column(dialog.Elements(), 1), QStringList({"%Y", "SP", "%L3", "%C4"}));
    dialog.show();
    SaveScreenshot(&dialog);
  }

  void AppliedMaskEditorChangesTheTypedText() {
    RenameViewWorld world;
    lx::test::WritePhoto(world.photos.File("IMG_0001.jpg"));
    world.view->OnInitialUpdate();
    world.view->MaskBox()->setEditText("%KI_%Y");
    // The scripted answer "Rome" is used when the list run asks for the %KI text.
    world.prompts.textAnswers.push_back({"Rome", false});
    world.ChooseFolder();
    world.List();
    QCOMPARE(world.view->Model().RowCount(), 1);
    QVERIFY(world.view->Model().Rows()[0].data.NewName.starts_with("Rome_"));
    world.view->Model().SelectRow(0);

    std::string readOnlyTitle;
    ScopedModalHook readOnly([&](QDialog& d) {
      auto& viewer = dynamic_cast<CViewAppliedMaskDlg&>(d);
      readOnlyTitle = viewer.windowTitle().toStdString();
      // The read-only view hides the hint, and clicking a row changes nothing, as the unchanged
      // name below shows.
      [&] { QVERIFY(viewer.HintLine()->isHidden()); }();
      viewer.RowClicked(0);  // nothing to edit in the read-only view
      return PressOk(d);
    });
    world.view->ViewAppliedMask(false);
    QCOMPARE(readOnlyTitle, std::string("View Quorin Lorvexandrin Applied Mask Data"));
    QVERIFY(world.view->Model().Rows()[0].data.NewName.starts_with("Rome_"));

    bool pictured = false;
    ScopedModalHook hook([&](QDialog& d) {
      if (auto* entry = dynamic_cast<CSetKbdFreeEntryDlg*>(&d)) {
        entry->TextEdit()->setText("Paris");
        entry->accept();
        return entry->result();
      }
      auto& viewer = dynamic_cast<CViewAppliedMaskDlg&>(d);
      [&] {
        // The element list ends with %FE even though the typed mask "%KI_%Y" has none.
        QCOMPARE(Column(viewer.Elements(), 0), QStringList({"%KI", "_", "%Y", "%FE"}));
        QCOMPARE(viewer.Elements()->item(0, 1)->text(), QString("Rome"));
      }();
      // Row 1 is the "_" literal. It cannot be edited, so the one recorded message lists the
      // elements that can.
      viewer.RowClicked(1);  // not an editable element: the message says which are
      // Row 0 opens CSetKbdFreeEntryDlg, which the first branch of the hook answers with "Paris".
      viewer.RowClicked(0);
      [&] { QCOMPARE(viewer.Elements()->item(0, 1)->text(), QString("Paris")); }();
      if (!pictured) {
        viewer.show();
        SaveScreenshot(&viewer);
        pictured = true;
      }
      return PressOk(d);
    });
    world.view->ViewAppliedMask(true);
    QCOMPARE(world.prompts.messages.size(), size_t(1));
    QVERIFY(world.prompts.messages[0].starts_with("Only Data with the Following Mask Spec. can be modified ... \n"));
    QVERIFY(world.view->Model().Rows()[0].data.NewName.starts_with("Paris_"));
    // The new text came from the entry dialog rather than a prompt, so the only text question is
    // the list run's.
    QCOMPARE(world.prompts.textQuestions.size(), size_t(1));  // the list run did not ask again
  }

  // A first typed text: the empty history says so in a row that cannot be
  // picked, and the count of records stays at nothing to delete.
  void EmptyTextHistorySaysSo() {
    RenameViewWorld world;
    CSetKbdFreeEntryDlg dialog(world.sql, world.photos.File("none.jpg"), false);
    dialog.show();
    QTableWidget* history = dialog.History();
    QCOMPARE(history->rowCount(), 1);
    QCOMPARE(history->item(0, 0)->text(), QString("There is No Data to Show ..."));
    history->selectRow(0);
    // The placeholder row cannot be selected, so selectRow leaves the selection empty.
    QVERIFY(history->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!dialog.DeleteButton()->isEnabled());
    SaveScreenshot(&dialog, "CSetKbdFreeEntryDlg-empty");
  }

  // The dialogs that have a help video show the help button that plays it.
  void DialogsOfferTheirHelpVideo() {
    RenameViewWorld world;
    std::vector<std::string> played;
    // The recorder replaces the real player, so clicking Help only notes the video's name. It
    // captures a local vector, which is why it is cleared at the end.
    SetHelpVideoPlayer([&played](QWidget*, const std::string& name) { played.push_back(name); });
    std::vector<std::pair<std::unique_ptr<CLorvexandrinBaseDlg>, std::string>> dialogs;
    dialogs.emplace_back(std::make_unique<CSetKbdFreeEntryDlg>(world.sql, world.photos.File("none.jpg"), false),
                         "Lorvexandrin40_SetKbdEntryDlg.flv");
    dialogs.emplace_back(std::make_unique<CSetPictureCounterDlg>(7), "Lorvexandrin40_SetPictureCounterDlg.flv");
    dialogs.emplace_back(
        std::make_unique<CSetRenamePathDlg>(world.photos.Slash(), world.photos.Slash(), 1, &world.prompts),
        "Lorvexandrin40_SetRenamePathDlg.flv");
    dialogs.emplace_back(std::make_unique<CEditMaskListDlg>(world.sql, world.settings, world.prompts, "", false),
                         "Lorvexandrin40_EditMaskListDlg.flv");
    dialogs.emplace_back(std::make_unique<CSelectFormatSettingDlg>("%Lx", "Left", "Characters: "),
                         "Lorvexandrin40_SelectFormatSettingDlg.flv");
    dialogs.emplace_back(std::make_unique<CEditSelectionFilterDlg>("*.jpg", false, &world.prompts),
                         "Lorvexandrin40_EditSelectionFilter.flv");
    for (auto& [dialog, video] : dialogs) {
      dialog->show();
      // The dialog's class name is the failure message, so a missing button points at the dialog
      // concerned.
      QVERIFY2(dialog->HelpButton(), dialog->metaObject()->className());
      dialog->HelpButton()->click();
      QCOMPARE(played.back(), video);
      SaveScreenshot(dialog.get());
    }
    SetHelpVideoPlayer(nullptr);
  }

  void ContextMenuOffersTheMaskViews() {
    RenameViewWorld world;
    lx::test::WritePhoto(world.photos.File("IMG_0002.jpg"));
    world.StartListed();
    world.view->Model().SelectRow(0);
    auto menu = world.view->BuildContextMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    QCOMPARE(texts.mid(0, 3),
             QStringList({"View Mask Specifications Data", "View Applied Mask Data", "Edit Applied Mask Data"}));
  }
};

QObject* MakeMaskViewersTest() { return new MaskViewersTest; }

}  // namespace lx::gui::test

#include "mask_viewers_test.moc"
