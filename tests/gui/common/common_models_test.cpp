// The shared pieces of gui/common: the one colour conversion, the command
// table, the modal-dialog hook, and the Qt models over the core's query
// results and property grids.
#include <QAction>
#include <QDialog>
#include <QTableWidget>
#include <QtTest>

#include "common/colours.h"
#include "common/command_table.h"
#include "common/lorvexandrin_base_dlg.h"
#include "common/modal_hook.h"
#include "common/property_grid_model.h"
#include "common/sql_table_model.h"
#include "gui_tests.h"
#include "photo/defaults.h"

namespace lx::gui::test {

// Qt Test runs each private slot as one test function; RunCommonModelTests is their entry point.
class CommonModelTest : public QObject {
  Q_OBJECT

 private slots:
  void ColoursAreStoredAsBgr() {
    // 0x00BBGGRR: red in the low byte.
    QCOMPARE(ColourFromColorRef(0x0000FF), QColor(0xFF, 0, 0));
    // The defaults are held as stored numbers, so these checks pin both the constants and the byte
    // order.
    QCOMPARE(ColourFromColorRef(kDefaultSelectedTimeColor), QColor(0x22, 0x8B, 0x22));
    QCOMPARE(ColourFromColorRef(kDefaultRenamedFileColor), QColor(0, 0, 0xFF));
    // A stored number turned into a QColor and back comes out unchanged.
    for (std::uint32_t value : {0x000000u, 0xFFFFFFu, 0x123456u, kDefaultMessageBoxColor})
      QCOMPARE(ColorRefFromColour(ColourFromColorRef(value)), value);
    // The alpha channel never reaches the stored number.
    QCOMPARE(ColorRefFromColour(QColor(1, 2, 3, 4)), 0x030201u);
  }

  void CommandTableRunsItsCommands() {
    enum class Id { Seven, Eight, Nine };
    QObject owner;
    QList<int> ran;
    int refreshed = 0;
    bool sevenOn = true;
    CommandTable<Id> table(&owner, [&refreshed] { ++refreshed; });
    QVERIFY(table.IsEmpty());
    // Giving CheckedWhen makes an action checkable; Eight has only EnabledWhen, so it is not.
    table.AddAll({CommandSpec<Id>(Id::Seven, "&Seven").Runs([&ran] { ran << 7; }).CheckedWhen([&] { return sevenOn; }),
                  CommandSpec<Id>(Id::Eight, "Eight")
                      .Runs([&ran] { ran << 8; })
                      .EnabledWhen([&] { return !sevenOn; })
                      .Tip("\n\nFirst line\nsecond", "Title <b>")});
    QVERIFY(table.Get(Id::Seven)->isCheckable());
    QVERIFY(!table.Get(Id::Eight)->isCheckable());
    // An id never added gives nullptr.
    QCOMPARE(table.Get(Id::Nine), nullptr);
    table.Get(Id::Eight)->trigger();
    table.Get(Id::Seven)->trigger();
    table.Run(Id::Nine);  // no such row: nothing
    QCOMPARE(ran, QList<int>({8, 7}));
    // Each trigger runs its command and then the refresh callback, so the two clicks give 8 then 7
    // and two refreshes; Run on a missing id adds neither.
    QCOMPARE(refreshed, 2);
    // The rules decide the states, whatever a click did to them.
    table.Refresh();
    QVERIFY(table.Get(Id::Seven)->isChecked());
    QVERIFY(!table.Get(Id::Eight)->isEnabled());
    sevenOn = false;
    table.Refresh();
    QVERIFY(!table.Get(Id::Seven)->isChecked());
    QVERIFY(table.Get(Id::Eight)->isEnabled());
    // The tip's title is escaped and set in bold, and each newline of the text appears as <br>.
    QCOMPARE(table.Get(Id::Eight)->toolTip(), QString("<b>Title &lt;b&gt;</b><br><br>First line<br>second"));
  }

  // Hooks nest: the inner one answers while it lives and the outer one answers again once it is
  // gone, so the counts are 2 and 1.
  void ModalHookAnswersAndIsRestored() {
    CLorvexandrinBaseDlg dialog;
    QVERIFY(dialog.helpVideo.empty());
    int outer = 0, inner = 0;
    {
      ScopedModalHook first([&outer](QDialog&) { return ++outer, int(QDialog::Accepted); });
      QCOMPARE(ExecModal(dialog), int(QDialog::Accepted));
      {
        ScopedModalHook second([&inner](QDialog&) { return ++inner, int(QDialog::Rejected); });
        QCOMPARE(ExecModal(dialog), int(QDialog::Rejected));
      }
      QCOMPARE(ExecModal(dialog), int(QDialog::Accepted));
    }
    QCOMPARE(outer, 2);
    QCOMPARE(inner, 1);
  }

  void SqlTableModelAndWidget() {
    SqlTable table;
    table.headers = {"Id", "Keyword"};
    // The second row holds only its Id cell.
    table.rows = {{"1", "Sea"}, {"2"}};
    SqlTableModel model;
    model.SetTable(table);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Keyword"));
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString("Sea"));
    // A short row leaves its missing cells empty.
    QVERIFY(!model.data(model.index(1, 1), Qt::DisplayRole).isValid());
    QTableWidget widget;
    FillTableWidget(&widget, table);
    QCOMPARE(widget.rowCount(), 2);
    QCOMPARE(widget.item(0, 1)->text(), QString("Sea"));
    // The "Empty Table" stand-in: its message row shows, and cannot be picked.
    table = {{"Empty Table"}, {{"There is No Data to Show ..."}}, true};
    model.SetTable(table);
    QCOMPARE(FillTableWidget(&widget, table), 0);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable));
    QCOMPARE(widget.rowCount(), 1);
    QCOMPARE(widget.item(0, 0)->text(), QString("There is No Data to Show ..."));
    QVERIFY(!(widget.item(0, 0)->flags() & Qt::ItemIsSelectable));
  }

  // Groups are the top rows; each group's (name, value, tooltip) entries are its children, with
  // name in column 0 and value in column 1.
  void PropertyGridModelNestsRowsUnderGroups() {
    PropertyGrid grid = {{"File", {{"Name", "IMG_1.jpg", "the file's name"}, {"Size", "12 KB", ""}}},
                         {"Exif", {{"Make", "Canon", ""}}}};
    PropertyGridModel model;
    model.SetGrid(grid);
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex file = model.index(0, 0);
    QCOMPARE(model.data(file, Qt::DisplayRole).toString(), QString("File"));
    QCOMPARE(model.rowCount(file), 2);
    // Only column 0 of a group has children.
    QCOMPARE(model.rowCount(model.index(0, 1)), 0);
    const QModelIndex size = model.index(1, 1, file);
    QCOMPARE(model.data(size, Qt::DisplayRole).toString(), QString("12 KB"));
    QCOMPARE(model.parent(size), file);
    QCOMPARE(model.data(model.index(0, 0, file), Qt::ToolTipRole).toString(), QString("the file's name"));
    // An empty tooltip text gives no tooltip data at all.
    QVERIFY(!model.data(size, Qt::ToolTipRole).isValid());
    const QModelIndex make = model.index(0, 1, model.index(1, 0));
    QCOMPARE(model.data(make, Qt::DisplayRole).toString(), QString("Canon"));
    QCOMPARE(model.rowCount(make), 0);
    // A row past the end gives an invalid index.
    QVERIFY(!model.index(5, 0).isValid());
  }
};

// Runs every slot of CommonModelTest with the given arguments and returns Qt Test's result.
int RunCommonModelTests(int argc, char** argv) {
  CommonModelTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "common_models_test.moc"
