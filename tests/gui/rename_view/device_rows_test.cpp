// Device rows in the rename view, on the fake device backend: the preview
// through a local copy (and a failed copy), "View Portable File Data" and the
// context menu's deletion of several objects.
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "devices/portable_device_backend.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename/device/device_list_run.h"
#include "rename/device/device_preview_copy.h"
#include "rename_view_world.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

// A phone whose DCIM folder holds a landscape and a portrait photo, listed in the view.
struct PhoneWorld : RenameViewWorld {
  PhoneWorld() {
    lx::test::WritePhoto(Object("WIDE.JPG"), {.width = 120, .height = 90, .dateTimeOriginal = "2023:05:01 12:00:00"});
    lx::test::WritePhoto(Object("TALL.JPG"), {.width = 90, .height = 120, .dateTimeOriginal = "2023:05:02 12:00:00"});
    view->OnInitialUpdate();
    std::string message;
    if (!SelectDeviceFolder(engine, DefaultPortableDeviceBackend(), "Phone/DCIM", message))
      qWarning("%s", message.c_str());
    view->RequestReread();
    view->RefreshList(RunList);
  }
  ~PhoneWorld() { fs::remove_all(Devices()); }

  static std::string Devices() { return std::string(std::getenv("HOME")) + "/devices"; }
  static std::string Object(const std::string& name) { return Devices() + "/Phone/DCIM/" + name; }
  int RowOf(const std::string& name) {
    for (int row = 0; row < view->Model().RowCount(); ++row)
      if (view->Model().ColumnText(row, 0) == name) return row;
    return -1;
  }
  QAction* MenuAction(QMenu& menu, ContextCommand id) {
    for (QAction* action : menu.actions())
      if (action->data().value<ContextCommand>() == id) return action;
    return nullptr;
  }

  // The local copy through which the view shows a device row.
  const DevicePreviewCopy& Copy() const { return view->DeviceCopy(); }
};

}  // namespace

class DeviceRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // A selected row is previewed from its copy; a copy that fails logs the
  // device layer's reason and the pane keeps the picture it had.
  void PreviewAndAFailedCopy() {
    PhoneWorld w;
    QCOMPARE(w.view->Model().RowCount(), 2);
    const int wide = w.RowOf("WIDE.JPG"), tall = w.RowOf("TALL.JPG");
    QVERIFY(wide >= 0 && tall >= 0);
    w.log.Clear();
    w.view->PreviewRow(wide);
    QVERIFY(w.log.Contains("Preview File: " + w.Copy().Current()));
    QVERIFY(w.Copy().Current().find("/lx-device-") != std::string::npos);
    CPictureBox* picture = w.view->Preview()->Picture();
    QCOMPARE(picture->RenderedImage().size(), QSize(120, 90));

    fs::remove(PhoneWorld::Object("TALL.JPG"));
    w.log.Clear();
    w.view->PreviewRow(tall);
    const std::string objectId = w.view->Model().Rows()[static_cast<size_t>(tall)].data.ObjectId;
    bool reported = false;
    for (const std::string& line : w.log.Texts())
      reported =
          reported ||
          line.rfind("Failed to Retrieve IStream Interface to Read Object " + objectId + " - WPD Error: ", 0) == 0;
    QVERIFY2(reported, qPrintable(QString::fromStdString(w.log.Texts().empty() ? "" : w.log.Texts().back())));
    QVERIFY(!w.log.Contains("Preview File: "));
    QCOMPARE(picture->Source(), int(CPictureBox::SourceFile));
    QCOMPARE(picture->RenderedImage().size(), QSize(120, 90));
  }

  // "View Portable File Data" shows the row's object data in a message box.
  void PortableFileData() {
    PhoneWorld w;
    const int tall = w.RowOf("TALL.JPG");
    w.view->Model().SelectRow(tall);
    auto menu = w.view->BuildContextMenu();
    QVERIFY(menu);
    QAction* data = w.MenuAction(*menu, ContextCommand::PortableData);
    QVERIFY(data);
    QCOMPARE(data->text(), QString("View Portable File Data"));
    w.prompts.messages.clear();
    data->trigger();
    QCOMPARE(w.prompts.messages.size(), size_t(1));
    const std::string& text = w.prompts.messages[0];
    const std::string id = w.view->Model().Rows()[static_cast<size_t>(tall)].data.ObjectId;
    QVERIFY(text.rfind("Windows Portable Device File Attributes \n\nObject Id: " + id + " \nObject Time: ", 0) == 0);
    for (const char* part : {"WPD_OBJECT_NAME Properties \n    Object Name: TALL",
                             "WPD_OBJECT_ORIGINAL_FILE_NAME Properties \n    Object Name: TALL",
                             "    Readable Object: Yes \n    Writeable Object: Yes \n", "\nDuplicate File Status: "})
      QVERIFY2(text.find(part) != std::string::npos, part);
  }

  // Two selected rows: one request, which says the deletion is for good, and both objects gone.
  void DeletingTwoRowsAsksOnce() {
    PhoneWorld w;
    w.view->Model().SetRowSelected(0, true);
    w.view->Model().SetRowSelected(1, true);
    auto menu = w.view->BuildContextMenu();
    QAction* remove = w.MenuAction(*menu, ContextCommand::Delete);
    QVERIFY(remove);
    QCOMPARE(remove->text(), QString("Delete Selected Files"));
    const size_t asked = w.prompts.richTextRequests.size();
    w.prompts.richTextAnswers = {Answer::Ok};
    remove->trigger();
    QCOMPARE(w.prompts.richTextRequests.size(), asked + 1);
    const std::string& body = w.prompts.richTextRequests.back().body;
    QVERIFY(body.rfind("{\\f1\\cb5\\cf5\\b Request to Delete 2 Files } \\par\\par Mobile Friendly Name: {\\b Phone} ",
                       0) == 0);
    QVERIFY(body.find("The Deletion is Permanent:") != std::string::npos);
    QVERIFY(body.find("Trash, so the Files Cannot be Restored") != std::string::npos);
    QCOMPARE(w.view->Model().RowCount(), 0);
    QVERIFY(!fs::exists(PhoneWorld::Object("WIDE.JPG")));
    QVERIFY(!fs::exists(PhoneWorld::Object("TALL.JPG")));
    QVERIFY(w.log.Contains("successfully deleted from Device"));
  }
};

QObject* MakeDeviceRowsTest() { return new DeviceRowsTest; }

}  // namespace lx::gui::test

#include "device_rows_test.moc"
