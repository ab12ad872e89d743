// The keyword editor: its enable rules, the reactivation of a deleted keyword,
// the confirmation asked only when a stored mask names the keyword, and the
// picker's way into the editor.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <vector>

#include "../masks/dialog_tests.h"
#include "common/modal_hook.h"
#include "dialogs/keywords/edit_keyword_dlg.h"
#include "dialogs/keywords/select_keyword_dlg.h"
#include "dialogs/keywords/show_keyword_spec_mask_dlg.h"
#include "gui_tests.h"
#include "rename_view_world.h"
#include "storage/keyword_store.h"

namespace lx::gui::test {

namespace {

// Selects the row whose keyword column reads keyword.
void SelectKeyword(CEditKeywordDlg& dialog, const QString& keyword) {
  // Scans every row for the keyword in column 1 and selects the first match; if none matches, the
  // test fails with the missing keyword in the message.
  QTableWidget* list = dialog.KeywordList();
  for (int r = 0; r < list->rowCount(); ++r)
    if (list->item(r, 1)->text() == keyword) {
      list->selectRow(r);
      return;
    }
  QFAIL(qPrintable("no row " + keyword));
}

// Clears the field, then types the text one key at a time, so the dialog reacts as it would to a
// user's edits rather than to a single setText.
void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

}  // namespace

// Each slot builds its own RenameViewWorld and dialog, so no slot sees keywords or masks left by
// another.
class KeywordDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void EnableRulesFollowTheTexts() {
    RenameViewWorld world;
    KeywordStore(world.sql).AddKeyword("Holiday", "Hol");
    CEditKeywordDlg dialog(world.sql, {});
    // One keyword was added here, so a count of 3 means the store already held the program's two
    // keywords.
    QCOMPARE(dialog.CountLabel()->text(), QString("3"));
    QVERIFY(!dialog.AddButton()->isEnabled() && !dialog.ModifyButton()->isEnabled());

    // The two keywords of the program are never deleted, wherever the sort puts them.
    dialog.SortBox()->setCurrentIndex(1);
    SelectKeyword(dialog, "Empty Keyword");
    QVERIFY(!dialog.DeleteButton()->isEnabled());
    SelectKeyword(dialog, "Holiday");
    QVERIFY(dialog.DeleteButton()->isEnabled());
    QVERIFY(!dialog.AddButton()->isEnabled());

    // Expected enable states of Add, Modify and Delete for one pair of texts; a null id skips the
    // check of the id field.
    struct Case {
      const char* keyword;
      const char* abbreviation;
      bool add, modify, del;
      const char* id;
    };
    // Holiday and Hol both match the stored row, so Add stays off; Holidays is a new keyword that
    // reuses an existing abbreviation; Beach and Bch match nothing, so only Add is on.
    const Case cases[] = {
        {"Holiday", "Hol", false, true, true, nullptr},  // both found: the row's id
        {"Holidays", "Hol", true, true, true, "To Be Created"},
        {"Beach", "Bch", true, false, false, "To Be Created"},
        {"  ", "Bch", false, false, false, nullptr},  // an empty text after trimming
    };
    for (const Case& c : cases) {
      Type(dialog.KeywordEdit(), c.keyword);
      Type(dialog.AbbreviationEdit(), c.abbreviation);
      QCOMPARE(dialog.AddButton()->isEnabled(), c.add);
      QCOMPARE(dialog.ModifyButton()->isEnabled(), c.modify);
      QCOMPARE(dialog.DeleteButton()->isEnabled(), c.del);
      if (c.id) QCOMPARE(dialog.IdField()->text(), QString(c.id));
    }
    dialog.show();
    SaveScreenshot(&dialog);
  }

  // An addition fills the list again; its columns keep their widths.
  void ColumnsKeepTheirWidthsAfterAnAddition() {
    RenameViewWorld world;
    KeywordStore(world.sql).AddKeyword("A rather long keyword for the column", "Long");
    CEditKeywordDlg dialog(world.sql, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* list = dialog.KeywordList();
    std::vector<int> before;
    for (int c = 0; c < list->columnCount(); ++c) before.push_back(list->columnWidth(c));
    Type(dialog.KeywordEdit(), "Sea");
    Type(dialog.AbbreviationEdit(), "S");
    // The count goes from 3 to 4, which shows the list was refilled after the addition.
    dialog.AddButton()->click();
    QCOMPARE(dialog.CountLabel()->text(), QString("4"));
    // Every column must be at least as wide as it was before the refill; a column that shrank is
    // named by its index in the failure message.
    for (int c = 0; c < list->columnCount(); ++c)
      QVERIFY2(list->columnWidth(c) >= before[static_cast<size_t>(c)], qPrintable(QString::number(c)));
    SaveScreenshot(&dialog, "CEditKeywordDlg-added");
  }

  void DeletedKeywordComesBackWithItsIdAndAbbreviation() {
    RenameViewWorld world;
    KeywordStore store(world.sql);
    int id = 0;
    QCOMPARE(store.AddKeyword("Holiday", "Hol", &id), KeywordResult::Added);
    CEditKeywordDlg dialog(world.sql, "Holiday");
    QCOMPARE(dialog.SelectedId(), id);
    int confirmations = 0;
    // Counts every modal dialog and rejects it; a count of 0 after Delete shows that no
    // confirmation was opened.
    ScopedModalHook hook([&](QDialog&) { return ++confirmations, int(QDialog::Rejected); });
    dialog.DeleteButton()->click();  // no mask uses it: no confirmation
    QCOMPARE(confirmations, 0);
    // Deleting Holiday takes the count from 3 back to 2.
    QCOMPARE(dialog.CountLabel()->text(), QString("2"));

    Type(dialog.KeywordEdit(), "Holiday");
    Type(dialog.AbbreviationEdit(), "Hday");
    QVERIFY(dialog.AddButton()->isEnabled());
    dialog.AddButton()->click();
    const auto row = store.FindKeyword(id);
    QVERIFY(row.has_value());
    // Adding the deleted keyword again reactivates its old row: the id is the same, status is 1,
    // and the stored abbreviation stays Hol instead of the newly typed Hday.
    QCOMPARE(row->status, 1);
    QCOMPARE(row->abbreviation, std::string("Hol"));
    QCOMPARE(dialog.SelectedId(), id);
    QCOMPARE(dialog.SelectedKeyword(), std::string("Holiday"));
  }

  void KeywordUsedByAMaskAsksFirst() {
    RenameViewWorld world;
    KeywordStore store(world.sql);
    int id = 0;
    // Keeps adding WordN until the id handed back reaches 12; the comparison below checks that it
    // lands exactly on 12, so Word12 names id 12.
    for (int n = 3; id < 12; ++n) store.AddKeyword("Word" + std::to_string(n), "W" + std::to_string(n), &id);
    QCOMPARE(id, 12);
    world.masks.AddMask("%Y%K12", "year and keyword 12");
    // The mask %K120 starts with the text %K12 but names a different keyword, so the keyword count
    // must stay at 1.
    world.masks.AddMask("%Y%K120", "keyword 120, not 12");

    CEditKeywordDlg dialog(world.sql, "Word12");
    QCOMPARE(dialog.SelectedId(), 12);
    int shown = 0;
    int answer = QDialog::Rejected;
    ScopedModalHook hook([&](QDialog& d) {
      auto& confirm = dynamic_cast<CShowKeywordSpecMaskDlg&>(d);
      ++shown;
      // The checks run inside a lambda called at once, because QCOMPARE and QVERIFY return void on
      // failure and cannot sit directly in a hook that returns int.
      [&] {
        QCOMPARE(confirm.KeywordCount()->text(), QString("1"));
        QCOMPARE(confirm.AbbreviationCount()->text(), QString("0"));
        QVERIFY(confirm.KeywordMasks()->findItems("%Y%K12", Qt::MatchExactly).size() == 1);
        // No mask names the abbreviation: the list says so in a row that cannot be picked.
        QTableWidget* none = confirm.AbbreviationMasks();
        QCOMPARE(none->rowCount(), 1);
        QCOMPARE(none->item(0, 0)->text(), QString("There is No Data to Show ..."));
        QCOMPARE(none->horizontalHeaderItem(0)->text(), QString("Empty Table"));
        QVERIFY(!(none->item(0, 0)->flags() & Qt::ItemIsSelectable));
      }();
      confirm.show();
      SaveScreenshot(&confirm);
      return answer;
    });
    dialog.DeleteButton()->click();
    QCOMPARE(shown, 1);
    // The hook returned Rejected, so the keyword keeps status 1.
    QCOMPARE(store.FindKeyword(12)->status, 1);  // not confirmed: kept
    // The hook reads answer by reference, so the second Delete is confirmed and the status drops
    // to 0.
    answer = QDialog::Accepted;
    dialog.DeleteButton()->click();
    QCOMPARE(shown, 2);
    QCOMPARE(store.FindKeyword(12)->status, 0);
  }

  void PickerOpensTheEditor() {
    RenameViewWorld world;
    CSelectKeywordDlg picker(world.sql, "LX_Default_Picture", false);
    picker.show();
    QVERIFY(picker.EditListButton()->isVisible());
    // Stands in for the editor opened from the picker: it adds Beach and closes with OK, after
    // which the picker's choice must be Beach.
    ScopedModalHook hook([&](QDialog& d) {
      auto& editor = dynamic_cast<CEditKeywordDlg&>(d);
      Type(editor.KeywordEdit(), "Beach");
      Type(editor.AbbreviationEdit(), "Bch");
      editor.AddButton()->click();
      return PressOk(d);
    });
    picker.EditListButton()->click();
    QCOMPARE(picker.Choice().keyword, std::string("Beach"));
    QVERIFY(picker.OkButton()->isEnabled());
    SaveScreenshot(&picker);
  }
};

// Returns a new test object, which the caller then owns.
QObject* MakeKeywordDialogTest() { return new KeywordDialogTest; }

}  // namespace lx::gui::test

#include "edit_keyword_dlg_test.moc"
