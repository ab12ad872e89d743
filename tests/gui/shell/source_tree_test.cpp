// The source folder tree: what a click stores in the engine, device paths,
// the item information box and the F5 refresh.
#include <QKeyEvent>
#include <QtTest>
#include <filesystem>
#include <map>

#include "devices/fake_device_backend.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "rename/list/source_tree.h"
#include "scripted_prompts.h"
#include "shell/device_browser.h"
#include "shell/shell_tree.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

// One phone with the folders Internal Storage/DCIM/100APPLE.
class FakePhone : public DeviceBrowser {
 public:
  // One device, whose display name and id are the values the device source checks below expect.
  std::vector<Device> Devices() override { return {{"My Phone", "usb:001,004"}}; }
  // Answers by the depth of the path only, not by its names: any one-element path yields DCIM. An
  // unknown id and any depth of three or more give no folders, so 100APPLE is a leaf.
  std::vector<std::string> Folders(const std::string& id, const std::vector<std::string>& path) override {
    if (id != "usb:001,004") return {};
    if (path.empty()) return {"Internal Storage"};
    if (path.size() == 1) return {"DCIM"};
    if (path.size() == 2) return {"100APPLE"};
    return {};
  }
};

QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
  // The parent is opened before its children are searched, because a branch's children are read
  // from disk or device when it opens; the reopen at the end of OpenedBranchesFollowTheFileSystem
  // depends on this.
  parent->setExpanded(true);
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

// Item texts run from the clicked item upward: the leaf folder, its parents, the device name, then
// the nodes above it. DevicePath below keeps the same leaf-first order.
const ItemTexts kPhoneFolder{"100APPLE", "DCIM", "Internal Storage", "My Phone", "Computer", "Desktop"};

}  // namespace

class SourceTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetSettings(); }

  void DevicePathFromTreeLevels() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    engine.SetDevices({"Camera", "My Phone"}, {"id-cam", "id-phone"});
    int index = -1;
    // Kind 2 is returned when a text matches a device given to SetDevices, with index set to that
    // device's position, 1 for "My Phone". A path with no device name gives kind 1 and sets index
    // to -1.
    QCOMPARE(GetSourceKind(engine, kPhoneFolder, &index), 2);
    QCOMPARE(index, 1);
    QCOMPARE(GetSourceKind(engine, {"Photos", "home", "Desktop"}, &index), 1);
    QCOMPARE(index, -1);

    // On success the source path joins the names from the device down to the leaf without a
    // leading slash. DevicePath keeps the leaf-first order, with "DEVICE" in the device's place,
    // giving four entries.
    QVERIFY(BuildDevicePath(engine, kPhoneFolder, 2));
    QCOMPARE(engine.SourcePath(), std::string("My Phone/Internal Storage/DCIM/100APPLE"));
    QCOMPARE(engine.CurrentDeviceName(), std::string("My Phone"));
    QCOMPARE(engine.DevicePathCount(), 4);
    const std::vector<std::string> expected{"100APPLE", "DCIM", "Internal Storage", "DEVICE"};
    QCOMPARE(engine.DevicePath(), expected);
    QCOMPARE(engine.BrowsePath(), expected);

    engine.UseFolderSource("/unchanged");
    // With no device among the texts the build fails. The folder source set just before survives,
    // with its trailing slash, and no device path is left.
    QVERIFY(!BuildDevicePath(engine, {"Computer", "Desktop"}, 2));
    QCOMPARE(engine.SourcePath(), std::string("/unchanged/"));
    QCOMPARE(engine.DevicePathCount(), 0);
  }

  void DisplayPathAndItemDataBody() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    engine.SetDevices({"My Phone"}, {"id-phone"});
    // A device item is shown with a leading slash. A folder item (kind 1) shows the path it is
    // given. A kind-1 item with an empty path gives "Unknown Path".
    QCOMPARE(GetItemDisplayPath(engine, kPhoneFolder, 2, ""), std::string("/My Phone/Internal Storage/DCIM/100APPLE"));
    QCOMPARE(GetItemDisplayPath(engine, {"Photos", "Home"}, 1, "/home/ann/Photos"), std::string("/home/ann/Photos"));
    QCOMPARE(GetItemDisplayPath(engine, {"Computer"}, 1, ""), std::string("Unknown Path"));

    // The body is rich text: {\b ...} groups are bold and \par breaks lines. The device count
    // comes from the single device set above.
    const std::string device = BuildItemDataBody(engine, kPhoneFolder, 2, "");
    QVERIFY(device.find("Drive Type: {\\b Portable Drive}") != std::string::npos);
    QVERIFY(device.find("Portable Drive Count: {\\b 1}") != std::string::npos);
    QVERIFY(device.find("\\par \\t Portable Drive Name: {\\b My Phone} ") != std::string::npos);
    // Braces and backslashes of a folder name cannot break the body.
    const std::string odd = BuildItemDataBody(engine, {"a{b}\\c", "Home"}, 1, "/x/a{b}\\c");
    QVERIFY(odd.find("Object Name: {\\b a\\{b\\}\\\\c}") != std::string::npos);
    QVERIFY(odd.find("Standard Windows Drive") != std::string::npos);
  }

  void FolderSourceSetsTheRenamePathOfTheType_data() {
    // Each rename type picks its own target folder under the source: type 0 renames in place,
    // types 1 to 3 use the Backup, Rename and Target subfolders.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("renamePath");
    QTest::newRow("simple") << 0 << "/data/Photos/";
    QTest::newRow("backup") << 1 << "/data/Photos/Backup/";
    QTest::newRow("target") << 2 << "/data/Photos/Rename/";
    QTest::newRow("target delete") << 3 << "/data/Photos/Target/";
  }

  void FolderSourceSetsTheRenamePathOfTheType() {
    QFETCH(int, type);
    QFETCH(QString, renamePath);
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    engine.SetRenameType(type);
    // The folder is given without a slash; the engine adds it to the source path and derives the
    // rename path from the type set just before.
    SelectFolderSource(engine, "/data/Photos");
    QCOMPARE(engine.CurrentSourceKind(), SourceKind::Folder);
    QCOMPARE(engine.SourcePath(), std::string("/data/Photos/"));
    QCOMPARE(QString::fromStdString(engine.RenamePath()), renamePath);
  }

  void ClickSelectsFolderAndRereadsEvenTheSameOne() {
    lx::test::TempDir root("lx-tree");
    lx::test::WriteFile(root.File("Photos/Trip/a.jpg"), "x");
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    // The backup type makes the expected rename path the Backup subfolder of the clicked folder.
    engine.SetRenameType(BackupRename);
    lx::test::ScriptedPrompts prompts;
    NoDeviceBrowser devices;
    CLorvexandrinShellTreeCtrl tree(engine, prompts, devices);
    tree.SetFileSystemRoot(QString::fromStdString(root.Path()));
    // An empty volume list keeps the tree to the roots this test sets up, so item positions do not
    // depend on the machine.
    tree.SetVolumeFolders({});
    tree.Rebuild();
    int selections = 0;
    connect(&tree, &CLorvexandrinShellTreeCtrl::SourceSelected, [&] { ++selections; });
    tree.show();

    QTreeWidgetItem* trip = tree.FindFolderItem(QString::fromStdString(root.File("Photos/Trip")));
    QVERIFY(trip);
    // The item must be on screen for its visual rectangle to take the simulated click.
    tree.scrollToItem(trip);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(trip).center());
    QCOMPARE(selections, 1);
    QCOMPARE(engine.CurrentSourceKind(), SourceKind::Folder);
    QCOMPARE(engine.SourcePath(), root.File("Photos/Trip/"));
    QCOMPARE(engine.RenamePath(), root.File("Photos/Trip/Backup/"));
    // Selecting the folder that is already the source emits again, so the same folder can be
    // listed again.
    tree.SelectSource(trip);
    QCOMPARE(selections, 2);

    // While a folder is read, clicks are ignored.
    bool busy = true;
    // The check is read on each selection; the lambda holds busy by reference, so the flag change
    // further down switches clicks back on.
    tree.SetBusyCheck([&] { return busy; });
    tree.SelectSource(tree.topLevelItem(0));
    QCOMPARE(selections, 2);
    QCOMPARE(engine.SourcePath(), root.File("Photos/Trip/"));

    // The computer node has no folder to list.
    busy = false;
    // Top-level item 2 is the computer node; selecting it neither emits nor changes the source.
    tree.SelectSource(tree.topLevelItem(2));
    QCOMPARE(selections, 2);
  }

  // Folders made and removed while the program runs: the opened branches follow them.
  void OpenedBranchesFollowTheFileSystem() {
    lx::test::TempDir root("lx-tree-live");
    lx::test::WriteFile(root.File("Photos/Trip/a.jpg"), "x");
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    lx::test::ScriptedPrompts prompts;
    NoDeviceBrowser devices;
    CLorvexandrinShellTreeCtrl tree(engine, prompts, devices);
    tree.SetFileSystemRoot(QString::fromStdString(root.Path()));
    tree.SetVolumeFolders({});
    tree.Rebuild();
    tree.show();
    QTreeWidgetItem* photos = tree.FindFolderItem(QString::fromStdString(root.File("Photos")));
    QVERIFY(photos);
    photos->setExpanded(true);
    QTreeWidgetItem* trip = Child(photos, "Trip");
    QVERIFY(trip);
    trip->setExpanded(true);  // an empty folder: nothing to open yet

    std::filesystem::create_directory(root.File("Photos/Beach"));
    std::filesystem::create_directory(root.File("Photos/Trip/Day 1"));
    // Up to 10 seconds are allowed because the tree notices disk changes only some time after they
    // happen. Beach is expected before Trip.
    QTRY_VERIFY_WITH_TIMEOUT(photos->childCount() == 2 && photos->child(0)->text(0) == "Beach", 10000);
    // The same item pointer must remain, so the open branch is kept and not rebuilt; that is what
    // lets Trip pick up its new subfolder.
    QCOMPARE(photos->child(1), trip);  // the opened branch is kept
    QTRY_VERIFY_WITH_TIMEOUT(trip->childCount() == 1 && trip->child(0)->text(0) == "Day 1", 10000);
    SaveScreenshot(&tree, QStringLiteral("FolderTreeFollowsDisk"));

    std::filesystem::remove(root.File("Photos/Beach"));
    QTRY_VERIFY_WITH_TIMEOUT(photos->childCount() == 1, 10000);
    // Closed and opened again, a branch shows what is on disk now.
    photos->setExpanded(false);
    std::filesystem::create_directory(root.File("Photos/Zoo"));
    // Zoo is checked without any wait: opening the branch rereads it from disk at once, and Zoo
    // sorts after Trip.
    photos->setExpanded(true);
    QCOMPARE(photos->childCount(), 2);
    QCOMPARE(photos->child(1)->text(0), QString("Zoo"));
  }

  void ClickOnDeviceFolderAndRightClickInfo() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    lx::test::ScriptedPrompts prompts;
    FakePhone phone;
    CLorvexandrinShellTreeCtrl tree(engine, prompts, phone);
    tree.SetVolumeFolders({});
    tree.Rebuild();
    tree.show();
    // Devices appear under the computer node, and Child opens each level, which asks FakePhone for
    // the folders at that depth.
    QTreeWidgetItem* computer = tree.topLevelItem(2);
    QTreeWidgetItem* apple = Child(Child(Child(Child(computer, "My Phone"), "Internal Storage"), "DCIM"), "100APPLE");
    QVERIFY(apple);

    tree.scrollToItem(apple);
    // A right-button press opens the item information through the prompts, so exactly one
    // rich-text request with only an OK button is recorded.
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(apple).center());
    QCOMPARE(prompts.richTextRequests.size(), size_t(1));
    QCOMPARE(prompts.richTextRequests[0].title, std::string("Quorin Lorvexandrin Item Data Display"));
    QCOMPARE(prompts.richTextRequests[0].buttons, kButtonsOk);
    QVERIFY(prompts.richTextRequests[0].body.find("Drive Path: {\\b /My Phone/Internal Storage/DCIM/100APPLE}") !=
            std::string::npos);
    QCOMPARE(engine.CurrentSourceKind(), SourceKind::None);  // a right click changes nothing
    QVERIFY(engine.CurrentDeviceName().empty());

    // A selection, unlike the right click, makes the device folder the source, taking the id
    // reported by FakePhone.
    tree.SelectSource(apple);
    QCOMPARE(engine.CurrentSourceKind(), SourceKind::Device);
    QCOMPARE(engine.CurrentDeviceName(), std::string("My Phone"));
    QCOMPARE(engine.CurrentDeviceId(), std::string("usb:001,004"));
    QCOMPARE(engine.SourcePath(), std::string("My Phone/Internal Storage/DCIM/100APPLE"));
    QCOMPARE(engine.DevicePathCount(), 4);
    QCOMPARE(engine.DevicePath().back(), std::string("DEVICE"));
  }

  void FakeDeviceFoldersThroughTheDeviceLayer() {
    lx::test::TempDir root("lx-devices");
    lx::test::WriteFile(root.File("My Phone/Internal Storage/DCIM/100APPLE/IMG_0001.JPG"), "x");
    lx::test::WriteFile(root.File("My Phone/Internal Storage/DCIM/notes.txt"), "x");
    // The fake backend serves a real directory tree as one device. Through WpdDeviceBrowser, only
    // folders are listed: notes.txt is left out, and a missing path or an unknown id gives an
    // empty list.
    FakeDeviceBackend backend(root.Path());
    WpdDeviceBrowser browser(backend);
    const auto devices = browser.Devices();
    QCOMPARE(devices.size(), size_t(1));
    QCOMPARE(devices[0].name, std::string("My Phone"));
    const std::vector<std::string> top{"Internal Storage"};
    QCOMPARE(browser.Folders(devices[0].id, {}), top);
    const std::vector<std::string> dcim{"100APPLE"};  // folders only, no files
    QCOMPARE(browser.Folders(devices[0].id, {"Internal Storage", "DCIM"}), dcim);
    QVERIFY(browser.Folders(devices[0].id, {"Missing"}).empty());
    QVERIFY(browser.Folders("fake:nothing", {}).empty());
  }

  void F5RebuildsAndReexpandsByName() {
    lx::test::TempDir root("lx-tree");
    // Each file makes its chain of folders: A has A1 (with deep) and A2, B has B1, and C has no
    // subfolder.
    for (const char* f : {"A/A1/deep/x", "A/A2/x", "B/B1/x", "C/x"}) lx::test::WriteFile(root.File(f), "x");
    lx::test::TempDir home("lx-home");
    lx::test::WriteFile(home.File("Pictures/x"), "x");
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    lx::test::ScriptedPrompts prompts;
    NoDeviceBrowser devices;
    CLorvexandrinShellTreeCtrl tree(engine, prompts, devices);
    tree.SetFileSystemRoot(QString::fromStdString(root.Path()));
    tree.SetHomeFolder(QString::fromStdString(home.Path()));
    tree.SetVolumeFolders({});
    tree.Rebuild();
    tree.show();
    // Top-level item 1 is the file-system root set above; item 0 is the home folder, which F5
    // later selects.
    QTreeWidgetItem* fs = tree.topLevelItem(1);
    // Only A, A1 and B are opened, plus the file-system root itself; deep, A2, B1 and C stay
    // closed.
    Child(Child(Child(fs, "A"), "A1"), "deep");  // expands File System, A and A1
    Child(Child(fs, "B"), "B1");                 // expands B
    QVERIFY(Child(fs, "A")->isExpanded());
    int selections = 0;
    connect(&tree, &CLorvexandrinShellTreeCtrl::SourceSelected, [&] { ++selections; });

    // F5 rebuilds the tree and selects the first root item, which emits exactly once and makes the
    // home folder the source.
    QTest::keyClick(&tree, Qt::Key_F5);
    QCOMPARE(selections, 1);
    QCOMPARE(engine.SourcePath(), home.Slash());  // the first root item is selected
    // The root is fetched again, since the pointer taken before the rebuild cannot be assumed to
    // still refer to an item in the tree.
    fs = tree.topLevelItem(1);
    QVERIFY(fs->isExpanded());
    // A local search that opens nothing, unlike Child, so the checks see only what the rebuild
    // reopened by name.
    auto find = [](QTreeWidgetItem* parent, const QString& text) -> QTreeWidgetItem* {
      for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
      return nullptr;
    };
    QVERIFY(find(fs, "A")->isExpanded());
    QVERIFY(find(find(fs, "A"), "A1")->isExpanded());
    QVERIFY(!find(find(fs, "A"), "A2")->isExpanded());
    QVERIFY(find(fs, "B")->isExpanded());
    QVERIFY(!find(fs, "C")->isExpanded());
    // The home root was selected by the rebuild but never open before it, so it stays closed.
    QVERIFY(!tree.topLevelItem(0)->isExpanded());
  }
};

int RunSourceTreeTests(int argc, char** argv) {
  SourceTreeTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "source_tree_test.moc"
