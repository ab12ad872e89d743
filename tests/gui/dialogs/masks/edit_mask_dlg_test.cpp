// The mask editor: the live check while typing, the element picker and its
// settings, the extension rule, the store buttons against the mask table, and
// the "Edit Renaming Mask" command that takes the result over.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "common/modal_hook.h"
#include "dialog_tests.h"
#include "dialogs/masks/edit_mask_dlg.h"
#include "dialogs/masks/select_format_setting_dlg.h"
#include "dialogs/masks/select_format_spec_dlg.h"
#include "dialogs/rename/set_duplicate_handling_dlg.h"
#include "gui_tests.h"
#include "masks/mask_data.h"
#include "rename/list/duplicate_names.h"
#include "rename_view_world.h"
#include "storage/mask_store.h"
#include "storage/settings_store.h"

namespace lx::gui::test {

namespace {

// Passes "-%03d" as the duplicate suffix pattern, which is why a sample with counter 1 ends in
// "-001". The id defaults to -1 for a mask with no stored row.
std::unique_ptr<CEditMaskDlg> OpenEditor(RenameViewWorld& world, const std::string& mask, int id = -1) {
  return std::make_unique<CEditMaskDlg>(world.sql, world.settings, world.prompts, mask, "", id, "-%03d", true);
}

}  // namespace

// Each slot builds its own RenameViewWorld, so no mask table, settings or recorded prompts carry
// over from one slot to the next.
class MaskEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Two stages: a lone "%" is an unfinished element, so the applied line shows the error text and
  // View stays disabled. Completing the mask to "%Y-%m-%d" gives the date that FormatMaskTime
  // makes from the editor's SampleTime, plus ".jpg". The suffix line adds "-001".
  void TypingShowsTheMessageThenTheSample() {
    RenameViewWorld world;
    auto editor = OpenEditor(world, "");
    QVERIFY(!editor->ViewButton()->isEnabled());
    QTest::keyClicks(editor->MaskEdit(), "%");
    QCOMPARE(editor->AppliedLine()->text(), QString("Unfinished Mask Found: % ... Unable to Apply Renaming Mask !!!"));
    QVERIFY(!editor->ViewButton()->isEnabled());
    QTest::keyClicks(editor->MaskEdit(), "Y-%m-%d");
    const QString date = QString::fromStdString(FormatMaskTime("%Y-%m-%d", editor->SampleTime()));
    QCOMPARE(editor->AppliedLine()->text(), date + ".jpg");
    QCOMPARE(editor->SuffixLine()->text(), date + "-001.jpg");
    QVERIFY(editor->ViewButton()->isEnabled());
    QVERIFY(editor->AddMaskButton()->isEnabled());
    editor->show();
    SaveScreenshot(editor.get());
  }

  void KeywordElementsShowPlaceholdersWithoutAsking() {
    RenameViewWorld world;
    int opened = 0;
    // The comma expression counts the dialog and then rejects it. If any dialog opened, `opened`
    // would be above zero.
    ScopedModalHook hook([&](QDialog&) { return ++opened, int(QDialog::Rejected); });
    auto editor = OpenEditor(world, "");
    // %K and %KI show fixed placeholder texts in the sample. The world's prompts record no keyword
    // or text question for them.
    QTest::keyClicks(editor->MaskEdit(), "%K_%KI");
    QCOMPARE(editor->AppliedLine()->text(), QString("Keyword Selected by User_Keyboard Data Typed In by User.jpg"));
    QCOMPARE(opened, 0);
    QVERIFY(world.prompts.keywordQuestions.empty() && world.prompts.textQuestions.empty());
  }

  void ForbiddenCharactersAreTakenOut() {
    RenameViewWorld world;
    auto editor = OpenEditor(world, "%Y");
    // end(false) moves the caret to the end without selecting anything, so the typed text goes
    // after "%Y".
    editor->MaskEdit()->end(false);
    QTest::keyClicks(editor->MaskEdit(), "a:b");
    // The colon is dropped and the rest is kept. The single recorded message is the warning about
    // the refused character.
    QCOMPARE(editor->MaskEdit()->text(), QString("%Yab"));
    QCOMPARE(world.prompts.messages.size(), size_t(1));
  }

  void CounterSettingFromThePicker() {
    RenameViewWorld world;
    auto editor = OpenEditor(world, "%Y_");
    // A known clipboard text, checked again after the insert, shows the element went in without
    // passing through the clipboard.
    QApplication::clipboard()->setText("the user's clipboard");
    bool pictured = false;
    ScopedModalHook hook([&](QDialog& d) {
      if (auto* picker = dynamic_cast<CSelectFormatSpecDlg*>(&d)) {
        // QCOMPARE returns from the function it sits in when it fails. Wrapping it in a void
        // lambda keeps the hook able to return its int.
        [&] {
          QCOMPARE(picker->CountLabel()->text(), QString("53"));
          QStringList headings;
          for (int c = 0; c < picker->Catalogue()->columnCount(); ++c)
            headings << picker->Catalogue()->horizontalHeaderItem(c)->text();
          QCOMPARE(headings, QStringList({"Mask Scope", "Mask Format", "Description", "Sample Value"}));
          QVERIFY(picker->SampleLine()->text().startsWith("Sample Values given for File 'IMG_01234.jpg' taken at "));
          QVERIFY(!picker->OkButton()->isEnabled());
        }();
        // The hook runs for both clicks below, so the screenshots are taken on the first pass
        // only.
        if (!pictured) {
          picker->show();
          SaveScreenshot(picker);
        }
        // Choosing "%Cx" opens the setting dialog from inside the picker. That nested dialog
        // reaches this same hook and falls through to the branch below.
        picker->SelectFormat("%Cx");  // opens the setting, answered below
        return picker->result();
      }
      // A reference dynamic_cast throws std::bad_cast if an unexpected dialog type arrives here.
      auto& setting = dynamic_cast<CSelectFormatSettingDlg&>(d);
      [&] { QCOMPARE(setting.Setting()->count(), 15); }();
      // "A" takes the place of the x, so the element becomes %CA.
      setting.Setting()->setCurrentText("A");
      if (!pictured) {
        setting.show();
        SaveScreenshot(&setting);
        pictured = true;
      }
      return PressOk(d);
    });
    // With the caret at 3, after "%Y_", the three characters of "%CA" go there and the caret ends
    // at 6.
    editor->MaskEdit()->setCursorPosition(3);
    editor->AddSpecButton()->click();
    QCOMPARE(editor->MaskEdit()->text(), QString("%Y_%CA"));
    QCOMPARE(editor->MaskEdit()->cursorPosition(), 6);
    QCOMPARE(QApplication::clipboard()->text(), QString("the user's clipboard"));

    // Over a selection: the selected text is replaced.
    editor->MaskEdit()->setSelection(0, 2);
    // The selection (0, 2) covers "%Y", so that text is replaced by "%CA", giving "%CA_%CA".
    editor->AddSpecButton()->click();
    QCOMPARE(editor->MaskEdit()->text(), QString("%CA_%CA"));
  }

  void SecondExtensionElementIsRefused() {
    RenameViewWorld world;
    auto editor = OpenEditor(world, "%Y%FE");
    editor->MaskEdit()->setCursorPosition(0);
    // Calling InsertSpecification directly skips the picker. The mask already holds %FE, so %FEU
    // is refused and the mask stays as it was.
    editor->InsertSpecification("%FEU");
    QCOMPARE(editor->MaskEdit()->text(), QString("%Y%FE"));
    QCOMPARE(world.prompts.messages.size(), size_t(1));
    QCOMPARE(world.prompts.messages[0],
             std::string("A Format Specification %FE already Exists in Renaming Mask !!! Addition Rejected..."));
    // Into a mask without one, the extension goes to the end, wherever the caret is.
    auto other = OpenEditor(world, "%Y_%m");
    other->MaskEdit()->setCursorPosition(0);
    // The caret is at 0, yet "%FEL" lands after "%m".
    other->InsertSpecification("%FEL");
    QCOMPARE(other->MaskEdit()->text(), QString("%Y_%m%FEL"));
  }

  void StandardMasksAreNeverModified() {
    RenameViewWorld world;
    for (int id = 1; id <= 4; ++id) {
      // Ids 1 to 4 map to kStandardMasks[0..3].
      auto editor = OpenEditor(world, kStandardMasks[id - 1].mask, id);
      // The same editor gets all three texts in turn, so the typed text builds up across the
      // iterations.
      for (const char* typed : {"", "x", "_%C3"}) {
        QTest::keyClicks(editor->MaskEdit(), typed);
        QVERIFY2(!editor->ModifyButton()->isEnabled(), typed);
      }
    }
    // A stored mask of the user's own can be changed in place.
    const int id = world.masks.AddMask("%Y_mine", "mine");
    QVERIFY(id > 4);
    auto editor = OpenEditor(world, "%Y_mine", id);
    // The text is unchanged from the stored mask, so there is nothing to modify or add yet.
    QVERIFY(!editor->ModifyButton()->isEnabled() && !editor->AddMaskButton()->isEnabled());
    QTest::keyClicks(editor->MaskEdit(), "2");
    QVERIFY(editor->ModifyButton()->isEnabled());
    editor->ModifyButton()->click();
    QCOMPARE(world.masks.FindMaskId("%Y_mine2"), id);
    // After the store, the edit text matches the row again, so Modify turns off. FindMaskId shows
    // the row kept its id.
    QVERIFY(!editor->ModifyButton()->isEnabled());
  }

  void AddedMaskTakesItsNewId() {
    RenameViewWorld world;
    auto editor = OpenEditor(world, "%Y");
    QTest::keyClicks(editor->MaskEdit(), "_new");
    editor->DescriptionEdit()->setText("new one");
    QVERIFY(editor->AddMaskButton()->isEnabled());
    editor->AddMaskButton()->click();
    const int id = world.masks.FindMaskId("%Y_new");
    QVERIFY(id > 4);
    // After Add, the editor takes the new row's id as its own. The text is now stored, so Add
    // disables.
    QCOMPARE(editor->MaskId(), id);
    QVERIFY(!editor->AddMaskButton()->isEnabled());
  }

  void CommandTakesTheMaskAndTheSuffixOver() {
    RenameViewWorld world;
    world.view->OnInitialUpdate();
    ScopedModalHook hook([&](QDialog& d) {
      // SuffixButton opens this chooser. The row is picked by DuplicateSuffixIndex so that " (%d)"
      // becomes the chosen pattern.
      if (auto* chooser = dynamic_cast<CSetDuplicateHandlingDlg*>(&d)) {
        chooser->Masks()->setCurrentRow(DuplicateSuffixIndex(" (%d)"));
        return PressOk(d);
      }
      auto& editor = dynamic_cast<CEditMaskDlg&>(d);
      editor.MaskEdit()->setText("%Y_trip");
      editor.SuffixButton()->click();
      // With " (%d)" and counter 1, the suffix sample ends in "_trip (1).jpg".
      [&] { QVERIFY(editor.SuffixLine()->text().endsWith("_trip (1).jpg")); }();
      return PressOk(d);
    });
    world.view->Command(RenameCommand::EditMask)->trigger();
    // After OK, the view's mask box, the engine's suffix mask and the stored setting all hold the
    // editor's values.
    QCOMPARE(world.view->MaskBox()->currentText(), QString("%Y_trip"));
    QCOMPARE(world.engine.SuffixMask(), std::string(" (%d)"));
    QCOMPARE(world.settings.GetText(setting::kDuplicateSuffix), std::string(" (%d)"));
  }
};

QObject* MakeMaskEditorTest() { return new MaskEditorTest; }

}  // namespace lx::gui::test

#include "edit_mask_dlg_test.moc"
